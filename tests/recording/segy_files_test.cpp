/*
 * Tests SegY line recording through RecordingRig: the file header and trace headers written for
 * the first carrier block, a new reel whenever the rate or length changes, blocks that are
 * skipped, the limit of 999 reels and a refused existing reel. The headers are read back as
 * big-endian fields at their standard SEG-Y offsets. Each channel has its own reel files and a log
 * of the reels that received a trace.
 */
#include "bathyra/recording/recording_messages.h"
#include "bathyra/recording/segy_card_image.h"
#include "recording_rig.h"

#include "common/byte_order.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

namespace msg = recording_message;

// Views the bytes of a read file for the big-endian loaders.
const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

TEST(SegYFiles, TheFirstBlockWritesTheFileHeaderAndOneTrace) {
    RecordingRig rig(7);
    rig.host.SetNow(At(14, 32, 45));
    ASSERT_TRUE(rig.Start({.segY = true}));
    // Nothing is in the log before the file has its first trace.
    EXPECT_EQ(rig.Size("L007_sgy.log"), 0u);
    rig.Carrier(true, 0, 1500, 1000.0f, 250, 0, 4242);
    // Each carrier block has a 14-byte header before its two-byte samples; the file takes 3600
    // header bytes, a 240-byte trace header and only the samples.
    const std::size_t length = 14 + 2 * 1500;
    EXPECT_EQ(rig.Size("L007_001.sgy"), 3600u + 240u + (length - 14));
    EXPECT_EQ(LogNames(rig.Path("L007_sgy.log")), std::vector<std::string>{"L007_001.sgy"});
    rig.writers.EndLine();

    const std::string file = ReadFileText(rig.Path("L007_001.sgy"));
    const std::uint8_t* p = Bytes(file);
    EXPECT_EQ(p[0], ToEbcdic('C'));
    EXPECT_EQ(std::string(file, 3 * 80 + 58, 6), std::string({char(0xF7), char(0xF4), char(0xF0), char(0xF1),
                                                                char(0xF2), char(0xF3)}));  // "740123"
    EXPECT_EQ(LoadU32BE(p + 3204), 7u);
    EXPECT_EQ(LoadU32BE(p + 3208), 1u);
    EXPECT_EQ(LoadU16BE(p + 3216), 1000);
    EXPECT_EQ(LoadU16BE(p + 3220), 1500);
    EXPECT_EQ(LoadU16BE(p + 3254), 1);
    // Trace header fields: the block's record number, a 250 ms delay, 1500 samples, and 45 as the
    // second of the clock.
    const std::uint8_t* trace = p + 3600;
    EXPECT_EQ(LoadU32BE(trace + 0), 4242u);
    EXPECT_EQ(LoadU16BE(trace + 108), 250);
    EXPECT_EQ(LoadU16BE(trace + 114), 1500);
    EXPECT_EQ(LoadU16BE(trace + 164), 45);
    for (std::size_t i = 0; i < 1500; ++i) {
        ASSERT_EQ(LoadI16BE(trace + 240 + 2 * i), RigSample(0, i)) << i;
    }
    // No HF block came: its empty file is gone, its log stays (empty) and holds the line number.
    EXPECT_FALSE(rig.Exists("H007_001.sgy"));
    EXPECT_EQ(rig.Size("H007_sgy.log"), 0u);
    for (const char* name : {"L007_001.sgy", "L007_sgy.log", "H007_sgy.log"}) {
        EXPECT_TRUE(IsReadOnly(rig.Path(name))) << name;
    }
    EXPECT_TRUE(rig.Messages().empty());
}

// The first two blocks share rate and length and go into reel 1; the 2000 Hz block starts reel 2
// and the 120-sample block reel 3.
TEST(SegYFiles, AChangeOfRateOrLengthStartsTheNextReel) {
    RecordingRig rig;
    ASSERT_TRUE(rig.Start({.segY = true}));
    rig.Carrier(true, 0, 100, 1000.0f);
    rig.Carrier(true, 1, 100, 1000.0f);
    rig.Carrier(true, 2, 100, 2000.0f);  // rate
    rig.Carrier(true, 3, 120, 2000.0f);  // length
    rig.writers.EndLine();
    EXPECT_EQ(LogNames(rig.Path("L001_sgy.log")),
              (std::vector<std::string>{"L001_001.sgy", "L001_002.sgy", "L001_003.sgy"}));
    EXPECT_EQ(rig.Size("L001_001.sgy"), 3600u + 2 * (240 + 200));
    const std::string second = ReadFileText(rig.Path("L001_002.sgy"));
    EXPECT_EQ(LoadU32BE(Bytes(second) + 3208), 2u);
    // 2000 Hz gives a 500-microsecond interval.
    EXPECT_EQ(LoadU16BE(Bytes(second) + 3216), 500);
    EXPECT_EQ(LoadU32BE(Bytes(ReadFileText(rig.Path("L001_003.sgy"))) + 3208), 3u);
}

// Blocks in units 2 are skipped without a message; once they stop, metres continue the first file,
// while feet need a new file since the file header records the units.
TEST(SegYFiles, FathomsLeaveNoTraceAndTheUnitsDecideTheFileAfterwards) {
    struct Case {
        int after;  // units once the fathoms stretch is over
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {0, {"L001_001.sgy"}},                  // back to metres: the same file goes on
        {1, {"L001_001.sgy", "L001_002.sgy"}},  // feet: a new file
    };
    for (const Case& c : cases) {
        RecordingRig rig;
        ASSERT_TRUE(rig.Start({.segY = true}));
        rig.Carrier(true, 0, 50, 1000.0f, 0, 0);
        rig.Carrier(true, 1, 50, 1000.0f, 0, 2);
        rig.Carrier(true, 2, 50, 1000.0f, 0, 2);
        // Only the first, metres, block became a trace.
        EXPECT_EQ(rig.writers.LfSegYSubs().TracesInFile(), 1u);
        rig.Carrier(true, 3, 50, 1000.0f, 0, c.after);
        rig.writers.EndLine();
        EXPECT_EQ(LogNames(rig.Path("L001_sgy.log")), c.files);
        EXPECT_TRUE(rig.Messages().empty());
        const std::string last = ReadFileText(rig.Path(c.files.back()));
        // SEG-Y measurement system is units plus one: 1 for metres, 2 for feet.
        EXPECT_EQ(LoadU16BE(Bytes(last) + 3254), c.after + 1);
    }
}

// Each of these blocks is dropped without a message and without a new reel, so the last block
// joins the first in reel 1.
TEST(SegYFiles, BlocksThatCannotBeDescribedAreSkipped) {
    RecordingRig rig;
    ASSERT_TRUE(rig.Start({.segY = true}));
    rig.Carrier(true, 0, 50, 1000.0f);
    rig.Carrier(true, 1, 50, 0.0f);          // no rate
    rig.Carrier(true, 2, 50, -8000.0f);      // negative rate
    rig.Carrier(true, 3, 50, std::numeric_limits<float>::quiet_NaN());
    rig.Carrier(true, 4, 50, 20.0f);         // 50000 us does not fit
    rig.Carrier(true, 5, 50, 1000.0f, 40000);  // 40000 ms does not fit
    rig.Carrier(true, 6, 0, 1000.0f);        // no samples
    rig.Carrier(true, 7, 50, 1000.0f, 0, 9);  // unknown units
    {
        // A block whose length field runs past the bytes received.
        CarrierRecordFields fields;
        fields.dataRate = 1000.0f;
        std::vector<std::uint8_t> block = MakeCarrierRecord(fields);
        // The length field claims 200 bytes while the block is far shorter.
        StoreU16LE(block.data() + 2, 200);
        rig.writers.RecordLfCarrier(CarrierRecordView(block), 0, 0);
        // A block that is not carrier data.
        std::vector<std::int16_t> samples(50, 1);
        // Record id 0xB2 marks a block that is not carrier data.
        fields.recordId = 0xB2;
        fields.samples = samples;
        block = MakeCarrierRecord(fields);
        rig.writers.RecordLfCarrier(CarrierRecordView(block), 0, 0);
    }
    EXPECT_EQ(rig.writers.LfSegYSubs().TracesInFile(), 1u);
    rig.Carrier(true, 8, 50, 1000.0f);
    rig.writers.EndLine();
    EXPECT_EQ(LogNames(rig.Path("L001_sgy.log")), std::vector<std::string>{"L001_001.sgy"});
    // Two traces of 50 samples: 2 * (240 + 100) bytes after the file header.
    EXPECT_EQ(rig.Size("L001_001.sgy"), 3600u + 2 * (240 + 100));
    EXPECT_TRUE(rig.Messages().empty());
}

TEST(SegYFiles, AReelNumberPast999EndsTheChannelWithAMessage) {
    RecordingRig rig;
    ASSERT_TRUE(rig.Start({.segY = true}));
    CSegYSubs& lf = rig.writers.LfSegYSubs();
    // Each close moves on to the next reel number; reels that never got a trace are not logged, so
    // only reels 1 and 999 appear.
    rig.Carrier(true, 0, 20, 1000.0f);
    while (lf.ReelNumber() < 999) lf.CloseSegYFile();
    ASSERT_TRUE(lf.CreateNewSegYFile());
    rig.Carrier(true, 1, 20, 1000.0f);
    rig.Carrier(true, 2, 20, 2000.0f);  // would need reel 1000: "L001_1000.sgy" has 13 characters
    EXPECT_EQ(rig.Messages(), std::vector<std::string>{std::string(msg::kSegYTooManyReels)});
    // The LF channel stops: its file and log are both closed, and later blocks are ignored.
    EXPECT_FALSE(lf.FileOpen());
    EXPECT_FALSE(lf.LogOpen());
    EXPECT_TRUE(IsReadOnly(rig.Path("L001_sgy.log")));
    rig.Carrier(true, 3, 20, 2000.0f);
    rig.writers.EndLine();
    EXPECT_EQ(LogNames(rig.Path("L001_sgy.log")), (std::vector<std::string>{"L001_001.sgy", "L001_999.sgy"}));
    EXPECT_FALSE(rig.Exists("L001_1000.sgy"));
    // Every entry keeps its terminating zero.
    const std::string log = ReadFileText(rig.Path("L001_sgy.log"));
    // Entries are 13 bytes, a 12-character name and its zero, so the zeros sit at 12 and 25.
    EXPECT_EQ(log[12], '\0');
    EXPECT_EQ(log[25], '\0');
}

// An HF reel already in the folder makes Start fail; the files it made are not left, and the old
// file is untouched.
TEST(SegYFiles, AnExistingReelIsRefused) {
    RecordingRig rig;
    WriteFileText(rig.Path("H001_001.sgy"), "old");
    EXPECT_FALSE(rig.Start({.segY = true}));
    EXPECT_EQ(rig.Messages(),
              (std::vector<std::string>{std::string(msg::kSegYReelExists), std::string(msg::kAborting)}));
    EXPECT_EQ(rig.FileNames(), std::vector<std::string>{"H001_001.sgy"});
    EXPECT_EQ(ReadFileText(rig.Path("H001_001.sgy")), "old");
}

}  // namespace
}  // namespace velmora::test
