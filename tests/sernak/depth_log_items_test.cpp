// Sernak's configurable depth-log string: the example the formatting dialog
// builds in its serial-sounder form, and the format words and preamble taken
// from a record and stored back into the desired one.
#include "common/depth_format_model.h"
#include "sernak/core/depth_log_items.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace velmora {
namespace {

using D = DepthItem;

DepthStringItems Only(std::initializer_list<DepthItem> items, const char* preamble = "") {
    DepthStringItems s;
    for (DepthItem i : items) s.Set(i, true);
    s.preamble = preamble;
    return s;
}

TEST(SernakDepthLog, ExampleStrings) {
    struct Case {
        std::initializer_list<DepthItem> items;
        const char* preamble;
        const char* example;
    };
    const Case cases[] = {
        {{D::Checksum, D::Date}, "", "22071996*5B"},
        {{D::RecordNumber, D::Time, D::Milliseconds, D::Checksum}, "", "02589,234520.695*5B"},
        // Without "CheckSum" the last comma becomes a blank.
        {{D::Date}, "", "22071996 "},
        {{D::RecordNumber, D::Time}, "", "02589,234520 "},
        {{D::UserPreamble, D::FixIndicator}, "SDDPT", "SDDPT,F0012 "},
        // The multiplexer channels have their samples here.
        {{D::HfHeader, D::HfDepth2, D::HfValid, D::HfMux, D::HfDraft, D::LfHeader, D::LfDepth3, D::LfValid, D::LfMux,
          D::LfDraft, D::Checksum},
         "",
         "HF,24.65,1,01,+01.00,LF,29.40,1,04,+01.00*5B"},
        {{D::SoundSpeed, D::Heave, D::HeaveLatency, D::Position, D::PositionLatency}, "",
         "1463,-04.00 ,0015,42 30.789534N,109 12.975312W,0100 "},
        // Nothing that adds a sample: empty, or the bare checksum.
        {{}, "", ""},
        {{D::Milliseconds}, "", ""},
        {{D::Checksum}, "", "*5B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DepthFormatModel(Only(c.items, c.preamble), DepthFormatMode::SerialSounder).Example(), c.example);
    }
}

TEST(SernakDepthLog, ItemsFromTheRecordAndBack) {
    SounderSetup current;
    current.DepthLogFlag = 5;
    current.DepthLogFormatLSW = 0x0425;  // preamble, record number, time, HF depth to surface
    current.DepthLogFormatMSW = 0x8310;  // LF depth corrected for tide and heave (hidden), tide, tide latency, checksum
    SetText(current.PreambleString, "ABCDEFGHIJKLMNOPQRST");  // 20 kept, 16 the field's width
    const DepthStringItems items = DepthLogItems(current);
    EXPECT_TRUE(items[D::UserPreamble]);
    EXPECT_TRUE(items[D::Time]);
    EXPECT_FALSE(items[D::Milliseconds]);
    EXPECT_TRUE(items[D::LfDepth4]);
    EXPECT_TRUE(items[D::Checksum]);
    EXPECT_EQ(items.preamble, "ABCDEFGHIJKLMNOP");

    // Clicks in the dialog leave the hidden items as they came.
    DepthFormatModel model(items, DepthFormatMode::SerialSounder);
    model.Click(D::Time, false);
    model.Click(D::UserPreamble, false);
    model.Click(D::VmrHeader, true);
    SounderSetup desired = current;
    StoreDepthLogItems(model.Items(), desired);
    EXPECT_EQ(desired.DepthLogFlag, 1);
    EXPECT_EQ(desired.DepthLogFormatLSW, 0x0406);
    EXPECT_EQ(desired.DepthLogFormatMSW, 0x8310);
    EXPECT_STREQ(desired.PreambleString.data(), "");

    DepthStringItems longer = items;
    longer.preamble = "0123456789ABCDEFXYZ";
    StoreDepthLogItems(longer, desired);
    EXPECT_STREQ(desired.PreambleString.data(), "0123456789ABCDEF");
}

}  // namespace
}  // namespace velmora
