// Sernak's link set-up against the simulated sounder's COM3 on a pty: the
// remembered settings and the COM3 follow-up, the search in its order, Cancel,
// the start-up report, a failed search, "PC Port", a lost link, the profile.

#include "sernak_fixture.h"

#include "support/temp_dir.h"

namespace velmora::test {
namespace {

// After the remembered setting fails, the search opens with these six tries: 38400 and then 19200,
// each with even, odd and no parity, at 8 data bits and 1 stop bit.
const std::vector<std::string> kFirstAttempts = {
    "Testing 38400, even, 8 data, 1 stop...", "Testing 38400, odd, 8 data, 1 stop...",
    "Testing 38400, none, 8 data, 1 stop...", "Testing 19200, even, 8 data, 1 stop...",
    "Testing 19200, odd, 8 data, 1 stop...",  "Testing 19200, none, 8 data, 1 stop...",
};

TEST(SernakLinkSetUp, RememberedSettingsAndTheComThreeFollowUpNeedOneTestEach) {
    SernakLink link;
    // The remembered settings already match COM3. The first test passes, and the second, identical
    // test is the follow-up made at the settings COM3 reports for itself.
    link.Core().SetSettings({9600, 8, 0, 0});
    EXPECT_EQ(link.Core().EstablishLink(true), kLinkOpen);
    EXPECT_EQ(link.Attempts(), (std::vector<std::string>{"Testing 9600, none, 8 data, 1 stop...",
                                                         "Testing 9600, none, 8 data, 1 stop..."}));
    EXPECT_EQ(link.Core().Status().Line(1), kLinkEstablishedText);
    EXPECT_EQ(link.Core().Status().Line(3), kScanReadText);
    EXPECT_TRUE(link.HostUsed().Messages().empty());
    EXPECT_TRUE(link.Core().Port().IsOpen());
}

TEST(SernakLinkSetUp, SearchFindsTheSounderInItsOrder) {
    SernakLink link;
    // COM3 at 9600, odd parity, 8 data bits, one stop bit; the PC remembers 19200.
    ASSERT_EQ(link.Sounder().SetParameter(sim::Field::Com3Parity, 1), sim::SetOutcome::Accepted);
    link.Core().SetSettings({19200, 8, 0, 0});
    EXPECT_EQ(link.Core().EstablishLink(true), kLinkOpen);
    std::vector<std::string> want = {"Testing 19200, none, 8 data, 1 stop..."};
    want.insert(want.end(), kFirstAttempts.begin(), kFirstAttempts.end());
    // A pseudo-terminal carries no parity: the first 9600 attempt with one
    // stop bit answers (on a real line "even" meets a parity error and the
    // search goes on to "odd").
    want.push_back("Testing 9600, even, 8 data, 1 stop...");
    EXPECT_EQ(link.Attempts(), want);
    EXPECT_EQ(link.Core().Settings().baud, 9600);
    EXPECT_EQ(link.Core().Settings().dataBits, 8);
    EXPECT_EQ(link.Core().Settings().stopCode, 0);
    EXPECT_EQ(link.Core().Status().Line(1), kLinkEstablishedText);
    EXPECT_EQ(link.Core().Status().Line(3), kScanReadText);
    // The odd parity is still what the scan reads back from the sounder, even though the link was
    // found at "even".
    EXPECT_EQ(link.Core().Sounder().Current().Com3Parity, 1);
}

TEST(SernakLinkSetUp, AnotherComThreeRateFailsTheSecondTestAndCancelAbandonsTheSearch) {
    SernakLink link;
    sim::SerialFaults faults;
    // The follow-up reads this reply and tests 4800 odd. The sounder still runs at 9600, so that
    // second test fails and the search begins.
    faults.replies[19] = "$PVMR19, 4800,1,0\r\n";  // the sounder reports a rate it does not run at
    link.Com3().SetFaults(faults);
    link.Core().SetSettings({9600, 8, 0, 0});
    // Cancel is pressed while the first attempt of the search runs: the
    // message is dispatched by a reply read, the attempt finishes, no other starts.
    link.OnProgress([&](const std::string& text) {
        if (text == "Testing 38400, even, 8 data, 1 stop...") link.HostUsed().PostMessage({1, 0, 0});
    });
    EXPECT_EQ(link.Core().EstablishLink(true), kLinkAbandoned);
    EXPECT_EQ(link.Attempts(), (std::vector<std::string>{"Testing 9600, none, 8 data, 1 stop...",
                                                         "Testing 4800, odd, 8 data, 1 stop...",
                                                         "Testing 38400, even, 8 data, 1 stop..."}));
    EXPECT_EQ(link.Core().Status().Line(1), "User has aborted the communications link initialization.");
    EXPECT_EQ(link.Core().Status().Line(2),
              "The port must be manually configured to establish the link before proceeding.");
    EXPECT_EQ(link.HostUsed().MessageTexts(),
              (std::vector<std::string>{"User has aborted the communications link initialization."}));
    EXPECT_FALSE(link.Core().Port().IsOpen());
    // Nothing was found, so the settings stay at the remembered 9600 and are not overwritten.
    EXPECT_EQ(link.Core().Settings(), (LineSettings{9600, 8, 0, 0}));  // nothing was found to remember
    EXPECT_FALSE(MenuEnabled(MenuItem::Rescan, link.Core().Menu()));
    EXPECT_TRUE(MenuEnabled(MenuItem::PcPort, link.Core().Menu()));
}

TEST(SernakLinkSetUp, AnUnidentifiedSounderIsPassedOverAndAFailedSearchClosesThePort) {
    SernakLink link;
    sim::SerialFaults faults;
    // The sounder answers every attempt, but never with the identification. As a result, every
    // setting is rejected and the whole search runs out.
    faults.replies[0] = "Unable to modify parameter(s).\r\n";  // prompts, but never identifies
    link.Com3().SetFaults(faults);
    link.Core().Port().SetReadTimeoutMs(10);  // silent attempts cost four reads each
    EXPECT_EQ(link.Core().EstablishLink(true), kLinkNotEstablished);
    // 73 is the count of attempts for a search that finds nothing, starting with the remembered
    // setting.
    EXPECT_EQ(link.Attempts().size(), 73u);
    // The status log is searched rather than only the final line, so even a brief "established"
    // text along the way would fail the test.
    EXPECT_FALSE(link.StatusEverHeld(std::string("1: ") + kLinkEstablishedText));
    EXPECT_FALSE(link.Core().Port().IsOpen());
    EXPECT_EQ(link.Core().Status().Line(1),
              "Sernak was unable to initialize the communications link; please confirm the Port ID.");
    EXPECT_EQ(link.Core().Status().Line(2),
              "NOTE: This application will not work with MPM firmware revisions older than V1.01");
    EXPECT_EQ(link.HostUsed().MessageTexts().size(), 1u);
}

TEST(SernakLinkSetUp, PortThatCannotBeOpenedAndCancelledSelection) {
    SernakLink link;
    TempDir dir;
    // A path in an empty temporary directory cannot be opened. The failure comes before any
    // attempt and gives two messages in the order shown.
    link.Core().SetPortPath(dir.file("absent"));
    EXPECT_EQ(link.Core().EstablishLink(true), kLinkNotEstablished);
    EXPECT_EQ(link.HostUsed().MessageTexts(),
              (std::vector<std::string>{kPortNotAvailableText,
                                        "Sernak was unable to initialize the communications link; please confirm "
                                        "the Port ID."}));
    EXPECT_TRUE(link.Attempts().empty());

    SernakLink cancelled;
    // With false, EstablishLink makes no attempt and leaves the port closed.
    EXPECT_EQ(cancelled.Core().EstablishLink(false), kLinkNotEstablished);
    EXPECT_TRUE(cancelled.Attempts().empty());
    EXPECT_FALSE(cancelled.Core().Port().IsOpen());
}

TEST(SernakLinkSetUp, PcPortTestsOnceAndAFailedTestClosesThePort) {
    SernakLink link;
    link.Connect();
    const std::string path = link.Com3().DevicePath();
    link.Core().Port().SetReadTimeoutMs(10);
    // Connect left the link at 9600. A reconnect at 19200 makes one test, which fails and closes
    // the port, and unlike EstablishLink it raises no message box.
    EXPECT_EQ(link.Core().ReconnectPcPort(path, {19200, 8, 0, 0}), kLinkNotEstablished);
    EXPECT_FALSE(link.Core().Port().IsOpen());
    EXPECT_TRUE(link.HostUsed().Messages().empty());  // no message after "PC Port"
    EXPECT_FALSE(MenuEnabled(MenuItem::UnitsFeet, link.Core().Menu()));
    // Reconnecting at the right settings reopens the port and rescans, which enables the menu
    // items again.
    EXPECT_EQ(link.Core().ReconnectPcPort(path, {9600, 8, 0, 0}), kLinkOpen);
    EXPECT_TRUE(link.Core().Port().IsOpen());
    EXPECT_EQ(link.Core().Status().Line(3), kScanReadText);
    EXPECT_TRUE(MenuEnabled(MenuItem::UnitsFeet, link.Core().Menu()));
}

TEST(SernakLinkSetUp, ALostLinkClosesThePortWithOneMessage) {
    SernakLink link;
    link.Connect();
    // Stopping the pty ends COM3 under an open PC port. The next command fails, the link state
    // drops and exactly one message is shown.
    link.Com3().Stop();  // the adapter is pulled
    EXPECT_EQ(link.Core().RunDirect(*FindDirectCommand("tvg-off")), ChangeOutcome::Failed);
    EXPECT_EQ(link.Core().LinkState(), kLinkNotEstablished);
    EXPECT_FALSE(link.Core().Port().IsOpen());
    EXPECT_EQ(link.HostUsed().MessageTexts(), (std::vector<std::string>{kLinkLostText}));
    EXPECT_FALSE(MenuEnabled(MenuItem::TvgOff, link.Core().Menu()));
    // Once the link is down, commands are not run at all, so no second message is added.
    EXPECT_EQ(link.Core().RunDirect(*FindDirectCommand("tvg-off")), ChangeOutcome::NotRun);
    EXPECT_EQ(link.HostUsed().MessageTexts().size(), 1u);
}

TEST(SernakProfile, LinkSettingsByDevicePathWithValuesClamped) {
    TempDir dir;
    ScriptedHost host;
    {
        SernakCore core(host);
        core.SetPortPath("/dev/pts/7");
        core.SetSettings({4800, 7, 2, 2});
        Profile profile(dir.file("Sernak.ini"));
        core.WriteProfile(profile);
        ASSERT_EQ(profile.Save().cause, FileErrorCause::None);
    }
    SernakCore core(host);
    core.ReadProfile(Profile(dir.file("Sernak.ini")));
    EXPECT_EQ(core.PortPath(), "/dev/pts/7");
    EXPECT_EQ(core.Settings(), (LineSettings{4800, 7, 2, 2}));

    // Every value in this section is out of range. Per the expected settings, baud 0 becomes
    // 19200, data bits 5 become 8, parity 9 becomes 2 and stop bits -3 become 0.
    WriteFileText(dir.file("bad.ini"), "[PC Port]\nComm Id=40\nBaud Rate=0\nParity=9\nData Bits=5\nStop Bits=-3\n");
    SernakCore clamped(host);
    // The port list is built before the profile is read, so Comm Id is taken as an index into it.
    // Index 40 is past its end and leaves the path empty.
    clamped.BuildPortList();
    clamped.ReadProfile(Profile(dir.file("bad.ini")));
    EXPECT_EQ(clamped.Settings(), (LineSettings{19200, 8, 2, 0}));
    EXPECT_EQ(clamped.PortPath(), "");  // index 40 names no port
    // Both -1 and the list's size are refused as indexes.
    EXPECT_FALSE(clamped.SelectPort(-1));
    EXPECT_FALSE(clamped.SelectPort(static_cast<int>(clamped.PortList().size())));
    // Given a path, BuildPortList puts it at the end of the list, where the last index can select
    // it.
    clamped.BuildPortList("/dev/pts/7");
    ASSERT_FALSE(clamped.PortList().empty());
    EXPECT_EQ(clamped.PortList().back(), "/dev/pts/7");
    EXPECT_TRUE(clamped.SelectPort(static_cast<int>(clamped.PortList().size()) - 1));
    EXPECT_EQ(clamped.SelectedIndex(), static_cast<int>(clamped.PortList().size()) - 1);
}

}  // namespace
}  // namespace velmora::test
