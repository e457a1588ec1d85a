// The bytes on the port, the handshake and its time-out, and the paper each model prints.
#include "recorder_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora {
namespace {

// The command is 'C', a two-byte length sent low byte first (0x0A, 0x00 = 10) and the ten
// characters DataMode:A, so 3 + 10 = 13 bytes. The port also records 'A' as the one data mode it
// was switched to.
TEST(RecorderOutput, InitSendsTheDataModeCommandAsExactlyItsThirteenBytes) {
    RecorderRig rig(recorder_unit::kEpc9800);
    ASSERT_TRUE(rig.recorder.InitRecorder());
    const std::vector<std::uint8_t> expected = {'C', 0x0A, 0x00, 'D', 'a', 't', 'a', 'M', 'o', 'd', 'e', ':', 'A'};
    EXPECT_EQ(rig.port.Received(), expected);
    EXPECT_EQ(rig.port.DataModes(), std::vector<char>{'A'});
    // After init the 9800 reports 4096 dots per line and a top dot value of 63, the six-bit range
    // the header and paper checks below rely on.
    EXPECT_EQ(rig.recorder.LineLength(), 4096);
    EXPECT_EQ(rig.recorder.MaxDot(), 63);
}

// Clearing what init sent leaves only the header to compare. The header is 'D', then 0x00, 0x10,
// which read low byte first is 0x1000 = 4096, the line length above.
TEST(RecorderOutput, The9800LineHeaderCarriesTheLengthLowByteFirst) {
    RecorderRig rig(recorder_unit::kEpc9800);
    ASSERT_TRUE(rig.recorder.InitRecorder());
    rig.port.ClearReceived();
    ASSERT_TRUE(rig.recorder.SendLineHeader());
    EXPECT_EQ(rig.port.Received(), (std::vector<std::uint8_t>{'D', 0x00, 0x10}));
}

// Flag 0 selects data register 0x378 and flag 1 selects 0x278. Flags 7 and -1 fall outside and
// give 0x378, with the stored flag reset to 0. In each case the status and control registers sit
// at data + 1 and data + 2.
TEST(RecorderOutput, PortFlagsGiveTheRegisterAddresses) {
    struct Case {
        int flag;
        std::uint16_t data;
        int storedFlag;
    };
    for (const Case c : {Case{0, 0x378, 0}, Case{1, 0x278, 1}, Case{7, 0x378, 0}, Case{-1, 0x378, 0}}) {
        RecorderRig rig(recorder_unit::kGsp1086);
        rig.recorder.SetPortFlag(c.flag);
        ASSERT_TRUE(rig.recorder.InitRecorder());
        EXPECT_EQ(rig.recorder.DataRegister(), c.data) << c.flag;
        EXPECT_EQ(rig.recorder.StatusRegister(), c.data + 1) << c.flag;
        EXPECT_EQ(rig.recorder.ControlRegister(), c.data + 2) << c.flag;
        EXPECT_EQ(rig.recorder.PortFlag(), c.storedFlag) << c.flag;
    }
}

// Each model's paper row is the output line as built, in dot order.
TEST(RecorderOutput, EveryModelPrintsTheLineItBuilt) {
    for (int unit : {recorder_unit::kEpc9800, recorder_unit::kGsp1086, recorder_unit::kTdu850}) {
        RecorderRig rig(unit);
        rig.recorder.SetDisplayMode(3);
        ASSERT_TRUE(rig.recorder.InitRecorder());
        std::vector<std::uint8_t> hf(kRecorderSamples);
        // Values i % 251 make neighbouring samples differ, so a dot moved or dropped on the paper
        // row would no longer match the built line.
        for (int i = 0; i < kRecorderSamples; ++i) hf[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 251);
        ASSERT_TRUE(rig.recorder.ProcessPing(hf, {}, 1)) << unit;
        ASSERT_EQ(rig.port.Paper().size(), 1u) << unit;
        const auto line = rig.recorder.OutputLine();
        // std::equal reads as many bytes of the first paper row as the line holds, so the row is
        // compared over the line's length.
        EXPECT_TRUE(std::equal(line.begin(), line.end(), rig.port.Paper()[0].begin())) << unit;
        EXPECT_EQ(rig.port.StrayBytes(), 0u) << unit;
        EXPECT_EQ(rig.port.BadHeaders(), 0u) << unit;
        EXPECT_TRUE(rig.host.Messages().empty()) << unit;
    }
}

TEST(RecorderOutput, ARecorderThatStaysBusyTimesOutAfter3000MsOnce) {
    RecorderRig rig(recorder_unit::kEpc9800);
    rig.recorder.SetDisplayMode(1);
    ASSERT_TRUE(rig.recorder.InitRecorder());
    // After the 13 bytes of init, the port answers 100 more. The next byte stays busy until the
    // time-out, which the virtual clock shows as a wait of at least 3000 and under 3010 ms.
    rig.port.StopAnsweringAfter(100);
    const std::int64_t before = rig.clock.NowMs();
    EXPECT_FALSE(rig.recorder.ProcessPing(Samples(100), {}, 0));
    const std::int64_t waited = rig.clock.NowMs() - before;
    EXPECT_GE(waited, 3000);
    EXPECT_LT(waited, 3010);
    EXPECT_EQ(rig.host.MessageTexts(), std::vector<std::string>{"Recorder is not responding"});
    EXPECT_EQ(rig.recorder.LastFailure(), RecorderFailure::NotResponding);
    // Once the wait has failed, the time-out timer is no longer running.
    EXPECT_FALSE(rig.host.TimerRunning(kRecorderTimerId));
    // The line stopped at the stuck byte: nothing after it was sent.
    EXPECT_EQ(rig.port.BytesAccepted(), 13u + 100u);
    EXPECT_TRUE(rig.port.Paper().empty());
}

TEST(RecorderOutput, TheTimerExpiryEndsTheWait) {
    RecorderRig rig(recorder_unit::kGsp1086);
    ASSERT_TRUE(rig.recorder.InitRecorder());
    // The stall starts at the very first byte after init.
    rig.port.StopAnsweringAfter(0);
    // A message posted to the view fires the recorder's timer while the byte waits.
    struct FiresTimer : HostClient {
        CRecorder* recorder = nullptr;
        void OnHostMessage(const PostedMessage&) override { recorder->OnTimeoutTimer(); }
        void OnHostTimer(int) override {}
    } client;
    client.recorder = &rig.recorder;
    rig.host.SetClient(&client);
    // The client stands in for the view: when the posted message is delivered during the wait, it
    // calls OnTimeoutTimer.
    rig.host.PostMessage({1, 0, 0});
    EXPECT_FALSE(rig.recorder.OutputByte(5));
    // A wait under 10 ms on the virtual clock shows the wait was ended by the timer call, not by
    // 3000 ms passing.
    EXPECT_LT(rig.clock.NowMs(), 10);
    EXPECT_TRUE(rig.recorder.TimedOut());
    EXPECT_EQ(rig.host.MessageTexts(), std::vector<std::string>{"Recorder is not responding"});
}

// With timers refused, OutputByte checks the busy bit once. A ready port takes the byte at once. A
// busy port fails with the clock still at 0, after the host's "no timer" message and then the
// not-responding message, in that order.
TEST(RecorderOutput, WithoutATimerTheBusyBitIsTestedOnce) {
    RecorderRig rig(recorder_unit::kGsp1086);
    ASSERT_TRUE(rig.recorder.InitRecorder());
    rig.host.RefuseTimers(true);
    // A ready recorder needs no timer.
    EXPECT_TRUE(rig.recorder.OutputByte(5));
    EXPECT_TRUE(rig.host.Messages().empty());
    rig.port.StopAnsweringAfter(0);
    EXPECT_FALSE(rig.recorder.OutputByte(6));
    EXPECT_EQ(rig.clock.NowMs(), 0);
    EXPECT_EQ(rig.host.MessageTexts(), (std::vector<std::string>{"no timer", "Recorder is not responding"}));
}

// When the port cannot be claimed, init fails with PortError and the host gets exactly one
// message.
TEST(RecorderOutput, APortThatCannotBeClaimedFailsTheOutput) {
    RecorderRig rig(recorder_unit::kEpc9800);
    rig.port.RefuseClaim(true);
    EXPECT_FALSE(rig.recorder.InitRecorder());
    EXPECT_EQ(rig.recorder.LastFailure(), RecorderFailure::PortError);
    ASSERT_EQ(rig.host.Messages().size(), 1u);
}

TEST(RecorderOutput, TheTestBlockPrintsTwoPassesOf256Lines) {
    for (int unit : {recorder_unit::kEpc9800, recorder_unit::kGsp1086, recorder_unit::kTdu850}) {
        RecorderRig rig(unit);
        rig.recorder.SetContrast(4);
        rig.recorder.RequestTestBlock();
        ASSERT_TRUE(rig.recorder.InitRecorder());
        // Within init, each model prints 2 × 256 = 512 rows from the requested block. Afterwards
        // the contrast set before it is back at 4, and the host's wait was entered one level deep
        // and left.
        EXPECT_EQ(rig.port.Paper().size(), 512u) << unit;
        EXPECT_EQ(rig.recorder.Contrast(), 4);
        EXPECT_EQ(rig.host.WaitDepth(), 0);
        EXPECT_EQ(rig.host.MaxWaitDepth(), 1);
        // A second initialisation prints no second block.
        ASSERT_TRUE(rig.recorder.InitRecorder());
        EXPECT_EQ(rig.port.Paper().size(), 512u) << unit;
    }
}

}  // namespace
}  // namespace velmora
