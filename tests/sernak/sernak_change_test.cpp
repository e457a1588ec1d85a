// Sernak's setup scan and send-and-verify flows against the simulated
// sounder's COM3 on a pty.

#include "sernak_fixture.h"

namespace velmora::test {
namespace {

// Keeps only the "Reading PvmrNN data... " texts and cuts out the two digits after the
// 12-character "Reading Pvmr" prefix, so "Reading Pvmr18 data... " gives "18". The result is the
// order of queries a scan made, and any other progress text is ignored.
std::vector<std::string> ScanTexts(const std::vector<std::string>& progress) {
    std::vector<std::string> out;
    for (const auto& t : progress) {
        if (t.starts_with("Reading Pvmr")) out.push_back(t.substr(12, 2));
    }
    return out;
}

TEST(SernakScan, LowFlagWordZeroQueriesOnlyTheBasicSentences) {
    sim::SounderConfig config = SernakSounder();
    // With every bit of the low capability word clear, the scan is left with the ten basic
    // sentences listed below. The menu state checked afterwards is the one that follows from that
    // short scan.
    config.traits.capabilityLow = 0x0000;
    SernakLink link(config);
    link.Connect();
    // Clears any abort request left over, because ScanSetup is called directly here instead of
    // through Rescan.
    link.Core().ClearAbort();
    EXPECT_TRUE(link.Core().ScanSetup());
    EXPECT_EQ(ScanTexts(link.Progress()),
              (std::vector<std::string>{"00", "01", "17", "18", "19", "28", "29", "30", "31", "20"}));
    // The progress text is compared whole, including its trailing blank.
    EXPECT_EQ(link.Progress().front(), "Reading Pvmr00 data... ");
    EXPECT_EQ(link.Core().Status().Line(3), kScanReadText);
    const MenuState s = link.Core().Menu();
    EXPECT_TRUE(MenuEnabled(MenuItem::Com4, s));
    EXPECT_FALSE(MenuEnabled(MenuItem::TvgOff, s));
    EXPECT_FALSE(MenuEnabled(MenuItem::PrinterBanners, s));
}

TEST(SernakScan, EveryQueryOfAFullSounderInOrderAndCancelStopsIt) {
    SernakLink link;
    link.Connect();
    EXPECT_TRUE(link.Core().Rescan());
    EXPECT_EQ(ScanTexts(link.Progress()),
              (std::vector<std::string>{"00", "01", "17", "18", "19", "28", "29", "30", "31", "20", "21", "26", "27",
                                        "04", "05", "12", "13", "14", "15", "16", "33", "34", "35", "36", "40", "41",
                                        "42", "32", "97", "09", "10", "11", "98", "06", "07", "08", "22", "23", "24",
                                        "25"}));
    // A refused query counts against the result but does not stop the scan.
    sim::SerialFaults faults;
    faults.replies[28] = "Unable to modify parameter(s).\r\n";
    link.Com3().SetFaults(faults);
    // Clears the progress so that ScanTexts sees only the next scan.
    link.Progress().clear();
    EXPECT_FALSE(link.Core().Rescan());
    EXPECT_EQ(ScanTexts(link.Progress()).size(), 40u);
    EXPECT_EQ(link.Core().Status().Line(3), kScanFailedText);
    // Cancel while query 18 runs: query 19 is not made.
    link.Com3().SetFaults({});
    link.Progress().clear();
    link.OnProgress([&](const std::string& text) {
        // The posted message reaches the fixture's OnHostMessage, which calls Abort in place of
        // the Cancel button. Because it is posted on the text for 18, query 18 still finishes and
        // 19 is never started.
        if (text == "Reading Pvmr18 data... ") link.HostUsed().PostMessage({1, 0, 0});
    });
    EXPECT_FALSE(link.Core().Rescan());
    EXPECT_EQ(ScanTexts(link.Progress()), (std::vector<std::string>{"00", "01", "17", "18"}));
    EXPECT_EQ(link.Core().Status().Line(3), kScanAbortedText);
}

TEST(SernakScan, OldFirmwareStopsTheScanAndLeavesOnlyTheLinkCommands) {
    sim::SounderConfig config = SernakSounder();
    // Firmware this old still opens the link, but the scan is stopped. The units item is left
    // disabled while Rescan and Identification stay enabled.
    config.firmwareVersion = "3.90";
    SernakLink link(config);
    link.Connect();
    EXPECT_EQ(link.Core().Status().Line(3), kOldFirmwareText);
    const MenuState s = link.Core().Menu();
    EXPECT_FALSE(MenuEnabled(MenuItem::UnitsFeet, s));
    EXPECT_TRUE(MenuEnabled(MenuItem::Rescan, s));
    EXPECT_TRUE(MenuEnabled(MenuItem::Identification, s));
}

TEST(SernakChange, DirectCommandsVerifiedByReadingBack) {
    SernakLink link;
    link.Connect();
    const struct {
        const char* name;
        sim::Field field;
        std::uint32_t value;
        const char* success;
    } cases[] = {
        {"tvg-40logr", sim::Field::TVG, 2, "TVG modification was successful."},
        {"tvg-off", sim::Field::TVG, 0, "TVG modification was successful."},
        {"sync-mode-internal", sim::Field::SyncModeFlag, 0, "Sync Mode modification was successful."},
        {"primary-channel-lf", sim::Field::PrimaryChannel, 1, "Primary channel modification was successful."},
        {"formats-digitrace-cm", sim::Field::DepthLogFlag, 6, "Depth logging parameter modifications were successful."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(link.Core().RunDirect(*FindDirectCommand(c.name)), ChangeOutcome::Verified) << c.name;
        EXPECT_EQ(link.Core().Status().Line(1), c.success) << c.name;
        EXPECT_EQ(link.Sounder().Parameter(c.field), c.value) << c.name;
        EXPECT_TRUE(MenuChecked(DirectCommandFor(FindDirectCommand(c.name)->item)->item,
                                link.Core().Sounder().Current()))
            << c.name;
    }
    // The command named for a 2-second rate stores code 5 in LogRate, so the stored value is the
    // sounder's code and not the number of seconds.
    EXPECT_EQ(link.Core().RunDirect(*FindDirectCommand("logging-rate-2-second")), ChangeOutcome::Verified);
    EXPECT_EQ(link.Core().Sounder().Current().LogRate, 5);
    // A maximum depth of 1 shows that the wait cursor was never nested. A final depth of 0 shows
    // that every flow took it down again.
    EXPECT_EQ(link.HostUsed().MaxWaitDepth(), 1);  // the wait cursor during each flow
    EXPECT_EQ(link.HostUsed().WaitDepth(), 0);
}

TEST(SernakChange, UnitsToFeetReReadsDraftsSoundSpeedAndBlanking) {
    SernakLink link;
    link.Connect();
    const SounderSetup before = link.Core().Sounder().Current();
    EXPECT_EQ(link.Core().RunDirect(*FindDirectCommand("units-feet")), ChangeOutcome::Verified);
    EXPECT_EQ(link.Core().Status().Line(1), "Working units modification was successful.");
    const SounderSetup& after = link.Core().Sounder().Current();
    EXPECT_EQ(after.Units, 1);
    // The sounder now reports them in feet.
    EXPECT_NE(after.SoundSpeed, before.SoundSpeed);
    // The sounder converts with about 3.2808 feet per metre, so a speed of 1500 would come back
    // near 4921. The tolerance of 2 absorbs the sounder's rounding.
    EXPECT_NEAR(after.SoundSpeed, before.SoundSpeed * 3.2808, 2);
    EXPECT_NEAR(after.HfDraft, before.HfDraft * 3.2808, 2);
    EXPECT_NE(after.LfTxBlank, before.LfTxBlank);
    EXPECT_TRUE(MenuChecked(MenuItem::UnitsFeet, after));
}

TEST(SernakChange, RefusedLfSensitivityShowsTheWarning) {
    SernakLink link;
    link.Connect();
    SounderSetup& d = link.Core().BeginChange();
    d.LfGain = 100;
    // Sentence 41 carries the sensitivity. The group's earlier sentences are sent before it is
    // refused, so the outcome is Failed even though part of the change took.
    d.LfSensitivity = 5000;  // out of range: sentence 41 is refused
    EXPECT_EQ(link.Core().SendAndVerify(ChangeGroup::LfControls), ChangeOutcome::Failed);
    EXPECT_EQ(link.Core().Status().Line(1), "WARNING: LF Control parameter modifications failed!");
    EXPECT_EQ(link.Sounder().Parameter(sim::Field::LfGain), 100u);  // sentences 09 to 11 were taken
}

TEST(SernakChange, FieldsADialogDoesNotShowKeepTheValuesLastRead) {
    SernakLink link;
    link.Connect();
    const std::int32_t lfBlankRead = link.Core().Sounder().Current().LfTxBlank;
    // Changed at the front panel after the scan: HF Controls sends sentence
    // 15 with the LF blanking as last read.
    ASSERT_EQ(link.Sounder().SetParameter(sim::Field::LfTxBlank, static_cast<std::uint32_t>(lfBlankRead + 3)),
              sim::SetOutcome::Accepted);
    // BeginChange returns the desired setup, which starts as a copy of what was last read. That is
    // why the LF blanking in it still holds lfBlankRead and not the front-panel value.
    SounderSetup& d = link.Core().BeginChange();
    d.HfTxBlank = 7;
    EXPECT_EQ(link.Core().SendAndVerify(ChangeGroup::HfControls), ChangeOutcome::Verified);
    // Sentence 15 carries both blankings, so sending the HF change overwrote the front-panel LF
    // change with the value last read.
    EXPECT_EQ(link.Sounder().Parameter(sim::Field::LfTxBlank), static_cast<std::uint32_t>(lfBlankRead));
    EXPECT_EQ(link.Sounder().Parameter(sim::Field::HfTxBlank), 7u);
    EXPECT_EQ(link.Core().Status().Line(1), "HF Control parameter modifications were successful.");

    // Overlays verify 24 and then read the primary channel (36) again.
    ASSERT_EQ(link.Sounder().SetParameter(sim::Field::PrimaryChannel, 1), sim::SetOutcome::Accepted);
    // Only the overlay field is changed. The primary channel set at the front panel reaches
    // Current through the re-read of sentence 36, without a rescan.
    link.Core().BeginChange().GateOverlay = 0;
    EXPECT_EQ(link.Core().SendAndVerify(ChangeGroup::PrinterOverlays), ChangeOutcome::Verified);
    EXPECT_EQ(link.Core().Sounder().Current().PrimaryChannel, 1);
    EXPECT_EQ(link.Core().Sounder().Current().GateOverlay, 0);
}

TEST(SernakChange, WholeSetupSendsEveryGroupAndComThreeLast) {
    // Sentence 19, the COM3 settings, comes last in both orders, so the rate change is sent after
    // every other group has gone out at the old rate. The richer capability word adds sentence 37,
    // which the scan never reads.
    EXPECT_EQ(SernakCore::WholeSetupOrder(0x0000, true, true), (std::vector<int>{1, 17, 18, 30, 31, 20, 19}));
    EXPECT_EQ(SernakCore::WholeSetupOrder(0x8075, true, false),
              (std::vector<int>{1, 17, 18, 30, 31, 21, 26, 27, 4, 5, 12, 13, 14, 15, 16, 33, 34, 35, 36, 40, 41, 42,
                                37, 32, 6, 7, 8, 22, 23, 24, 25, 19}));
    SernakLink link;
    link.Connect();
    SounderSetup& d = link.Core().BeginChange();
    d.TVG = 3;
    d.LogRate = 6;
    d.Com3Baud = 19200;
    EXPECT_TRUE(link.Core().SendWholeSetup());
    EXPECT_EQ(link.Sounder().Parameter(sim::Field::TVG), 3u);
    // After the COM3 sentence, the core's own settings follow the new rate.
    EXPECT_EQ(link.Core().Settings(), (LineSettings{19200, 8, 0, 0}));
    ASSERT_TRUE(link.Core().Rescan());  // the load's read-back, at the new settings
    EXPECT_EQ(link.Core().Sounder().Current().LogRate, 6);
    EXPECT_EQ(link.Core().Sounder().Current().Com3Baud, 19200);
}

TEST(SernakChange, SyncExternalCancelledAtTheConfirmationSendsNothing) {
    SernakLink link;
    link.Connect();
    link.HostUsed().QueueOkCancel(false);
    // BytesWritten and the six status lines are taken before the command. Comparing them
    // afterwards proves that a refused confirmation sent nothing and changed nothing on screen.
    const auto written = link.Core().Port().BytesWritten();
    std::vector<std::string> lines;
    for (int line = 1; line <= 6; ++line) lines.push_back(link.Core().Status().Line(line));
    EXPECT_EQ(link.Core().RunDirect(*FindDirectCommand("sync-mode-external")), ChangeOutcome::NotRun);
    EXPECT_EQ(link.Core().Port().BytesWritten(), written);
    ASSERT_EQ(link.HostUsed().Questions().size(), 1u);
    EXPECT_EQ(link.HostUsed().Questions()[0].caption, "Are you sure?");
    for (int line = 1; line <= 6; ++line) EXPECT_EQ(link.Core().Status().Line(line), lines[line - 1]);  // untouched
    EXPECT_EQ(link.Sounder().Parameter(sim::Field::SyncModeFlag), 0u);
    // Each confirmation consumes one queued answer, so the second run is given OK and goes
    // through.
    link.HostUsed().QueueOkCancel(true);
    EXPECT_EQ(link.Core().RunDirect(*FindDirectCommand("sync-mode-external")), ChangeOutcome::Verified);
    EXPECT_EQ(link.Sounder().Parameter(sim::Field::SyncModeFlag), 1u);
}

TEST(SernakChange, SetTimeAsksFirstAndPrintSetupAlwaysReportsSent) {
    SernakLink link;
    link.Connect();
    link.HostUsed().QueueOkCancel(false);
    EXPECT_EQ(link.Core().RunDirect(*FindDirectCommand("set-time")), ChangeOutcome::NotRun);
    link.HostUsed().QueueOkCancel(true);
    EXPECT_EQ(link.Core().RunDirect(*FindDirectCommand("set-time")), ChangeOutcome::Verified);
    EXPECT_EQ(link.Core().Status().Line(1), "Time synching was successful.");
    // Printing the setup has nothing to read back, so it is reported as Verified with a "was sent"
    // text.
    EXPECT_EQ(link.Core().RunDirect(*FindDirectCommand("print-setup-on-recorder")), ChangeOutcome::Verified);
    EXPECT_EQ(link.Core().Status().Line(1), "Parameter setup print command was sent.");
}

TEST(SernakChange, ComThreeMovesThePcPortAndVerifiesAtTheNewSettings) {
    SernakLink link;
    link.Connect();
    SounderSetup& d = link.Core().BeginChange();
    d.Com3Baud = 38400;
    d.Com3Parity = 2;
    d.Com3DataFormat = 1;
    EXPECT_EQ(link.Core().SendAndVerify(ChangeGroup::Com3), ChangeOutcome::Verified);
    EXPECT_EQ(link.Core().Status().Line(1), "Com 3 parameter modifications were successful.");
    // Parity code 2 with data format 1 comes out as 7 data bits and 2 in both the third and fourth
    // fields. The core's remembered settings and the open port must both match.
    EXPECT_EQ(link.Core().Settings(), (LineSettings{38400, 7, 2, 2}));
    EXPECT_EQ(link.Core().Port().Settings(), (LineSettings{38400, 7, 2, 2}));
    EXPECT_EQ(link.Sounder().Parameter(sim::Field::Com3Baud), 38400u);
    // A scan that succeeds here proves the PC port really moved with the sounder.
    EXPECT_TRUE(link.Core().Rescan());  // the link goes on at the new settings
}

}  // namespace
}  // namespace velmora::test
