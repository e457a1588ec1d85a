// The byte-level rules of the sentence protocol, through a pty against the
// simulated sounder's COM3 (canned answers where a case needs odd bytes).

#include "sim_link_fixture.h"

#include <chrono>
#include <thread>

namespace velmora::test {
namespace {

using sim::SerialFaults;

// With echo on, the sounder returns the query before its answer. The reader skips the echo and
// blank lines, and Reply keeps the sentence without its CR LF.
TEST(SentenceTransport, ReplyAfterEchoAndBlankLinesIsTaken) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    SerialFaults faults;
    faults.echo = true;
    link.Com3().SetFaults(faults);
    ASSERT_TRUE(link.Sounder().SetParameter(sim::Field::Units, 1) == sim::SetOutcome::Accepted);
    ASSERT_TRUE(link.Pc().GetPvmr01());
    EXPECT_EQ(link.Pc().Current().Units, 1);
    EXPECT_EQ(link.Pc().Reply(), "$PVMR01,1");
}

// bytes replace the sounder's whole answer to sentence 01. units is checked only when succeeds is
// true.
struct CannedReply {
    const char* name;
    const char* bytes;
    bool succeeds;
    std::int32_t units;  // when it succeeds
};

class CannedUnitsReply : public ::testing::TestWithParam<CannedReply> {};

// A failure in this table must be a refusal, not a timeout or lost link.
TEST_P(CannedUnitsReply, QueryOutcome) {
    const CannedReply& c = GetParam();
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    SerialFaults faults;
    faults.replies[1] = c.bytes;
    link.Com3().SetFaults(faults);
    EXPECT_EQ(link.Pc().GetPvmr01(), c.succeeds);
    if (c.succeeds) {
        EXPECT_EQ(link.Pc().Current().Units, c.units);
    } else {
        EXPECT_EQ(link.Pc().LastFailure(), QueryFailure::Refused);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, CannedUnitsReply,
    ::testing::Values(
        // Only column 8 is read: a two-digit value reads as its first digit.
        CannedReply{"TwoDigitsInOneColumn", "$PVMR01,12\r\n", true, 1},
        CannedReply{"RefusalFirstFails", "Unable to modify parameter(s).\r\n$PVMR01,1\r\n", false, 0},
        CannedReply{"RefusalWithTrailingBlankIsSkipped", "Unable to modify parameter(s). \r\n$PVMR01,2\r\n", true, 2},
        CannedReply{"OtherSentenceSkipped", "$PVMR04,3\r\n\r\n$PVMR01,2\r\n", true, 2},
        CannedReply{"LowerCaseEchoSkipped", "$pvmr00,01\r\n$PVMR01,0\r\n", true, 0}),
    [](const auto& p) { return std::string(p.param.name); });

struct ProbeCase {
    const char* name;
    const char* prompt;
    bool succeeds;
};

class PromptProbe : public ::testing::TestWithParam<ProbeCase> {};

// The probe succeeds only when CR LF, possibly more than once, is followed by '>'. A lone CR, an
// LF without a CR, or a '*' prompt all fail.
TEST_P(PromptProbe, Answer) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    SerialFaults faults;
    faults.prompt = GetParam().prompt;
    link.Com3().SetFaults(faults);
    EXPECT_EQ(link.Pc().ProbePrompt(), GetParam().succeeds);
}

INSTANTIATE_TEST_SUITE_P(Prompts, PromptProbe,
                         ::testing::Values(ProbeCase{"CrLfPrompt", "\r\n>", true},
                                           ProbeCase{"TwoLineEnds", "\r\n\r\n>", true},
                                           ProbeCase{"BootMonitor", "\r\n*", false},
                                           ProbeCase{"CrThenSilence", "\r", false},
                                           ProbeCase{"NoCrFirst", "\n>", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// After the raw "/GR" command the sounder prompts with '*', so the probe that worked a moment
// before now fails.
TEST(SentenceTransport, ProbeOfTheRunningFirmwareAndOfTheBootMonitor) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    EXPECT_TRUE(link.Pc().ProbePrompt());
    ASSERT_TRUE(link.Pc().Transport().Write("/GR\r\n"));
    EXPECT_FALSE(link.Pc().ProbePrompt());  // '*' is not the firmware's prompt
}

// Purge empties what was pending before the raw command. ReadReplyLine stops at CR and leaves the
// LF, which ReadOneByte then takes.
TEST(SentenceTransport, ReadReplyCharsTakesExactlyTheFragment) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    SentenceTransport& t = link.Pc().Transport();
    t.Purge();
    ASSERT_TRUE(t.Write("/PRGPS\r\n"));
    ASSERT_TRUE(link.Pc().ReadReplyLine());
    std::uint8_t lf = 0;
    ASSERT_TRUE(t.ReadOneByte(lf));
    EXPECT_EQ(lf, '\n');
    // ReadReplyChars(n) takes exactly n characters without waiting for a line end. "Programming
    // zeroes, " is 20 characters, "erasing, " 9 and "Programming, " 13, so each read ends at its
    // fragment.
    ASSERT_TRUE(link.Pc().ReadReplyChars(20));
    EXPECT_EQ(link.Pc().Reply(), "Programming zeroes, ");
    ASSERT_TRUE(link.Pc().ReadReplyChars(9));
    EXPECT_EQ(link.Pc().Reply(), "erasing, ");
    ASSERT_TRUE(link.Pc().ReadReplyChars(13));
    EXPECT_EQ(link.Pc().Reply(), "Programming, ");
    ASSERT_TRUE(link.Pc().ReadReplyLine());
    EXPECT_EQ(link.Pc().Reply(), "done.");
}

// Stands for a Cancel button: the message it handles sets the flag.
class CancelButton : public HostClient {
public:
    // Counts each message the host dispatches to this client.
    void OnHostMessage(const PostedMessage&) override { ++pressed; }
    void OnHostTimer(int) override {}
    int pressed = 0;
};

// Three messages are posted. Each line read dispatches one, so the echo and the reply take two and
// one is still pending after the query.
TEST(SentenceTransport, EachReplyReadDispatchesOneMessageAndTheExchangeRunsOn) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    CancelButton cancel;
    link.HostUsed().SetClient(&cancel);
    for (int i = 0; i < 3; ++i) link.HostUsed().PostMessage({1, 0, 0});
    SerialFaults faults;
    faults.echo = true;  // two lines read: the echo, then the reply
    link.Com3().SetFaults(faults);
    EXPECT_TRUE(link.Pc().GetPvmr04());  // the flag set meanwhile does not stop the exchange
    EXPECT_EQ(cancel.pressed, 2);
    EXPECT_EQ(link.HostUsed().Pending().size(), 1u);  // left for the next exchange
    link.HostUsed().SetClient(nullptr);
}

// A reply of 400 characters is stored up to kReplyCapacity and the rest of the line is dropped.
// The banner keeps kVanityBannerSize - 1 characters, room for the terminator.
TEST(SentenceTransport, OverlongLineIsKeptToTheBufferAndTheRestDropped) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    SerialFaults faults;
    faults.replies[21] = "$PVMR21," + std::string(400, 'B') + "\r\n";
    link.Com3().SetFaults(faults);
    ASSERT_TRUE(link.Pc().GetPvmr21());
    EXPECT_EQ(link.Pc().Reply().size(), kReplyCapacity);
    EXPECT_EQ(std::string(link.Pc().Current().VanityBanner.data()), std::string(kVanityBannerSize - 1, 'B'));
    faults.replies.clear();
    link.Com3().SetFaults(faults);
    EXPECT_TRUE(link.Pc().GetPvmr01());  // the next exchange starts clean
}

// The query for sentence 01 is written raw in its lowercase form. The answer is 65536 'x' plus CR
// LF, 65538 bytes in all.
TEST(SentenceTransport, SounderWaitsForAPcThatDoesNotRead) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    // 64 KiB of answer against a pty that holds a few KiB: the sounder must
    // wait for room, not lose bytes, and the PC's next query must still work.
    SerialFaults faults;
    faults.replies[1] = std::string(65536, 'x') + "\r\n";
    link.Com3().SetFaults(faults);
    ASSERT_TRUE(link.Pc().Transport().Write("$pvmr00,01\r\n"));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until the sounder has sent something, then 200 ms more so the count settles at the
    // point where the full pty stops it.
    while (link.Com3().Counters().bytesOut == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::uint64_t stalledAt = link.Com3().Counters().bytesOut;
    EXPECT_GT(stalledAt, 0u);
    EXPECT_LT(stalledAt, 65538u);
    std::size_t drained = 0;
    std::uint8_t byte = 0;
    while (drained < 65538 && link.Pc().Transport().ReadOneByte(byte)) ++drained;
    EXPECT_EQ(drained, 65538u);
    faults.replies.clear();
    link.Com3().SetFaults(faults);
    EXPECT_TRUE(link.Pc().GetPvmr01());
}

TEST(PacedLink, EveryExchangeTakesAtLeastItsWireTime) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    link.Com3().SetPaced(true);
    // 9600 baud, 10 bits a character: the query's 11 characters up to its CR
    // must be in before the answer starts, then "$PVMR01,0" CR takes 10 more.
    const auto minimum = std::chrono::microseconds(21 * 10'000'000 / 9600);
    for (int i = 0; i < 8; ++i) {  // back to back: the last answer's LF is still on its way
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(link.Pc().GetPvmr01());
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, minimum) << "exchange " << i << " was faster than the wire";
        EXPECT_LT(took, std::chrono::seconds(2));
    }
    const auto counters = link.Com3().Counters();
    // Each query for sentence 01 is the 12 bytes "$pvmr00,01" CR LF, so eight exchanges bring in
    // 96 bytes.
    EXPECT_EQ(counters.bytesIn, 8u * 12u);
}

// With a silent sounder, the query fails as NoReply once the 600 ms silence bound passes. The
// lower check allows 50 ms of timer slack.
TEST(SentenceTransport, SilentSounderFailsTheQueryWithinTheBound) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    SerialFaults faults;
    faults.silent = true;
    link.Com3().SetFaults(faults);
    link.Pc().Transport().SetSilenceBoundMs(600);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link.Pc().GetPvmr04());
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(link.Pc().LastFailure(), QueryFailure::NoReply);
    EXPECT_GE(ms, 550);
    EXPECT_LT(ms, 5000) << "the silence bound was not kept";
    // A failed query adds no message text for the host.
    EXPECT_TRUE(link.HostUsed().MessageTexts().empty());
}

// Each line is 46 characters, so 40 lines make 1840. Paced at 9600 baud, a line arrives every 48
// ms or so, well inside the 300 ms silence bound. The query must therefore end on the count of
// characters read.
TEST(SentenceTransport, BabblingSounderFailsTheQueryWithinTheOverallBound) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    link.Pc().Transport().SetSilenceBoundMs(300);
    // 40 unrelated lines: more than 1024 characters, none of them the reply.
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += "$PVMR04,3 unrelated chatter from the sounder\r\n";
    SerialFaults faults;
    faults.replies[1] = lines;
    link.Com3().SetFaults(faults);
    link.Com3().SetPaced(true);
    EXPECT_FALSE(link.Pc().GetPvmr01());
    EXPECT_EQ(link.Pc().LastFailure(), QueryFailure::NoReply);
}

// At 19200 against 9600 nothing usable comes back. With 7 data bits and two stop bits the
// simulator counts dropped bytes, and the defaults make it answer again.
TEST(SentenceTransport, MismatchedSettingsGetNoAnswer) {
    SimLink link;
    link.Pc().Transport().SetSilenceBoundMs(400);
    ASSERT_TRUE(link.Port().Apply({19200, 8, 0, 0}));  // COM3 runs at 9600
    EXPECT_FALSE(link.Pc().ProbePrompt());
    EXPECT_FALSE(link.Pc().GetPvmr00());
    ASSERT_TRUE(link.Port().Apply({9600, 7, 2, 2}));  // two stop bits against one
    EXPECT_FALSE(link.Pc().ProbePrompt());
    EXPECT_GT(link.Com3().Counters().bytesDropped, 0u);
    ASSERT_TRUE(link.ApplyDefault());
    EXPECT_TRUE(link.Pc().ProbePrompt());
    EXPECT_TRUE(link.Pc().GetPvmr00());
}

// Stopping the simulated COM3 makes the next query fail as LinkLost and close the port. Later
// queries then fail at once, not after a silence bound.
TEST(SentenceTransport, LostLinkFailsAtOnceAndClosesThePort) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    ASSERT_TRUE(link.Pc().GetPvmr01());
    link.Com3().Stop();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link.Pc().GetPvmr01());
    EXPECT_EQ(link.Pc().LastFailure(), QueryFailure::LinkLost);
    EXPECT_FALSE(link.Port().IsOpen());
    EXPECT_TRUE(link.Port().LinkLost());
    EXPECT_FALSE(link.Pc().GetPvmr04());  // no spin, no message per exchange
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(link.HostUsed().MessageTexts().empty());
    EXPECT_TRUE(link.Port().Close());  // a second close does nothing
}

TEST(SentenceTransport, StatusLineTwoHoldsTheIdentificationReplyCutToItsLength) {
    SimLink link;
    ASSERT_TRUE(link.ApplyDefault());
    ASSERT_TRUE(link.Pc().GetPvmr00());
    EXPECT_EQ(link.Status().Line(2), "GetPvmr00 returned: " + std::string(link.Pc().Reply()) + ".");
    SerialFaults faults;
    faults.replies[0] = "$PVMR00,50500,4.20,50610,2.10," + std::string(200, 'x') + "\r\n";
    link.Com3().SetFaults(faults);
    ASSERT_TRUE(link.Pc().GetPvmr00());
    EXPECT_EQ(link.Status().Line(2).size(), StatusLines::kMaxLength);
}

}  // namespace
}  // namespace velmora::test
