/*
 * Tests ControlChannel, a line-based command interpreter over a SimulatedSounder. Each Execute
 * takes one line and returns the reply text and a quit flag. The fixture builds the sounder from
 * FastConfig on a manual clock and binds the channel to it. Effects are checked through replies,
 * the sounder's status block and ping records decoded by CDataSubs. SplitCommandLine's word and
 * quote splitting is tested on its own.
 */
#include "simulator/control_channel.h"

#include "common/byte_order.h"
#include "common/data_subs.h"
#include "simulator/block_layout.h"

#include <gtest/gtest.h>

#include <array>

namespace velmora::sim {
namespace {

// Default config with fast set and the kPingerMode capability added to the low word.
SounderConfig FastConfig() {
    SounderConfig c;
    c.fast = true;
    c.traits.capabilityLow |= capability::kPingerMode;
    return c;
}

class ControlChannelTest : public ::testing::Test {
protected:
    // Drops the quit flag and keeps the reply text.
    std::string Do(std::string_view line) { return channel.Execute(line).text; }

    ManualSimClock clock;
    // The members are built in order: clock, then sounder, which takes the clock, then channel,
    // which takes the sounder.
    SimulatedSounder sounder{FastConfig(), clock};
    ControlChannel channel{sounder};
};

TEST_F(ControlChannelTest, CommandsAndTheirReplies) {
    struct Case {
        const char* line;
        const char* reply;
    };
    // The rows run in order on one sounder, so each reply depends on the rows before it. Range
    // starts at 2. After Units 1, SoundSpeed reads back 4921 (1500 m/s in feet). "key hf" toggles,
    // and range-up steps 3 to 4. Each fault reply lists every fault setting, so slow 5 is still
    // there in the next row.
    const Case cases[] = {
        {"get Range", "ok Range 2"},
        {"set Range 3", "ok Range 3"},
        {"get range", "ok Range 3"},
        {"set Range 9", "error: the sounder refused 9 for Range"},
        {"set Range x", "error: 'x' is not a number"},
        {"set Nothing 1", "error: no field 'Nothing'"},
        {"set HfPulseName \"X\"", "error: HfPulseName cannot be set"},
        {"get HfPulseName", "ok HfPulseName \"0.1 ms\""},
        {"set PreambleString \"$ABC DEF\"", "ok PreambleString \"$ABC DEF\""},
        {"set HfMuxCode 0x81", "ok HfMuxCode 129"},
        {"set Units 1", "ok Units 1"},
        {"get SoundSpeed", "ok SoundSpeed 4921"},
        {"key units", "ok Units 2"},
        {"key hf", "ok HfOnFlag 0"},
        {"key hf", "ok HfOnFlag 1"},
        {"key range-up", "ok Range 4"},
        {"key phase-down", "error: the sounder refused phase-down"},
        {"key slew-up", "ok PingerSlewUp 0"},
        {"key nothing", "error: no key 'nothing'"},
        {"event 2 \"LINE 4\"", "ok event 2"},
        {"event 2", "ok event 2"},  // a source that carries a text, given none
        {"event 1 \"text\"", "error: only sources 2 and 5 carry a text"},
        {"event 6", "error: event sources 1 to 5 (6 is the fix-mark command)"},
        {"event 5 \"unterminated", "error: unterminated quote"},
        {"fault slow 5", "ok id-invalid 0 announce-delta 0 overlong 0 carrier-fail 0 clock-offset 0 slow 5 drop-after 0"},
        {"fault announce-delta -12", "ok id-invalid 0 announce-delta -12 overlong 0 carrier-fail 0 clock-offset 0 slow 5 drop-after 0"},
        {"fault nothing 1", "error: no fault 'nothing'"},
        {"id", "ok serial 740215 firmware 4.20 capability 0001 c074h model hf-lf carrier on"},
        {"", "error: empty command"},
        {"dance", "error: unknown command 'dance' (try help)"},
    };
    for (const Case& c : cases) EXPECT_EQ(Do(c.line), c.reply) << c.line;
}

// A panel change raises the changed flag of the field's block: Range sets block A's flag and
// Com3Baud sets block B's.
TEST_F(ControlChannelTest, PanelChangeRaisesTheChangedFlag) {
    std::array<std::uint8_t, kStatusBlockSize> status{};
    sounder.ReadStatus(status);
    EXPECT_EQ(status[status_field::kBlockAChanged], 0);
    EXPECT_EQ(Do("set Range 5"), "ok Range 5");
    sounder.ReadStatus(status);
    EXPECT_EQ(status[status_field::kBlockAChanged], 1);
    EXPECT_EQ(Do("set Com3Baud 4800"), "ok Com3Baud 4800");
    sounder.ReadStatus(status);
    EXPECT_EQ(status[status_field::kBlockBChanged], 1);
}

// Status and a record are read once before the event is sent. The record decoded afterwards is
// sized by the length announced in status. Escaped quotes inside the quoted text arrive as plain
// quotes.
TEST_F(ControlChannelTest, EventWithTextReachesTheNextRecord) {
    std::array<std::uint8_t, kStatusBlockSize> status{};
    std::array<std::uint8_t, 6625> record{};
    sounder.ReadStatus(status);
    sounder.ReadPingRecord(record);
    ASSERT_EQ(Do("event 5 \"He said \\\"mark\\\" here\""), "ok event 5");
    sounder.ReadStatus(status);
    const std::uint16_t length = LoadU16LE(&status[status_field::kPingLength]);
    CDataSubs subs;
    sounder.ReadPingRecord(subs.PingBuffer());
    subs.SetAnnouncedPingLength(length);
    subs.DecodePingRecord();
    EXPECT_EQ(subs.EventSource(), 5);
    EXPECT_EQ(subs.Record().EventText(), "He said \"mark\" here");
}

// rfind at 0 tests that the status reply begins with the expected counters.
TEST_F(ControlChannelTest, StrobeAndStatus) {
    EXPECT_EQ(Do("set SyncModeFlag 1"), "ok SyncModeFlag 1");
    EXPECT_EQ(Do("strobe"), "ok");
    const std::string status = Do("status");
    EXPECT_EQ(status.rfind("ok pings 1 lost 0 read 0 record 1 ready 1", 0), 0u) << status;
    EXPECT_NE(status.find("strobes 1"), std::string::npos);
}

// Only quit sets the flag. Other commands, such as status, leave it clear.
TEST_F(ControlChannelTest, QuitEndsTheProgram) {
    EXPECT_FALSE(channel.Execute("status").quit);
    const ControlReply r = channel.Execute("quit");
    EXPECT_TRUE(r.quit);
    EXPECT_EQ(r.text, "ok bye");
}

TEST(SplitCommandLineTest, WordsAndQuotes) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"  set  Range\t3 ", {"set", "Range", "3"}},
        {"event 2 \"a b\"", {"event", "2", "a b"}},
        {"event 2 \"\"", {"event", "2", ""}},
        {"x \"back\\\\slash\"", {"x", "back\\slash"}},
        {"x \"not \\n special\"", {"x", "not \\n special"}},
        {"ends with cr\r", {"ends", "with", "cr"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        ASSERT_TRUE(SplitCommandLine(c.line, words)) << c.line;
        EXPECT_EQ(words, c.words) << c.line;
    }
    std::vector<std::string> words;
    EXPECT_FALSE(SplitCommandLine("event 2 \"open", words));
}

}  // namespace
}  // namespace velmora::sim
