// Flashor's core against the simulated COM3: the identification query, the
// start-up for both modules, the handshake, the menu's enabling and the
// download's result texts.

#include "flashor_fixture.h"

#include <algorithm>
#include <vector>

namespace velmora::test {
namespace {

using sim::Field;

// Each case scripts the answer to "/ver". By these cases the banner must match exactly (a trailing
// blank fails) and sit within the first four lines, and the "?" prompt line must come within five
// lines after the three identification lines ("prompt line fifth" passes, "sixth" fails).
TEST(FlashorIdentification, BannerWithinFourLinesAndAPromptLineWithinFive) {
    struct Case {
        const char* name;
        const char* answer;
        bool ok;
        const char* line2;
    };
    const Case cases[] = {
        {"banner first", "\r\nVelmora Engineering Limited\r\nA\r\nB\r\nC\r\nEnter command (? for help)\r\n>", true, ""},
        {"banner fourth", "x1\r\nx2\r\nx3\r\nVelmora Engineering Limited\r\nA\r\nB\r\nC\r\n?\r\n>", true, ""},
        {"banner fifth", "x1\r\nx2\r\nx3\r\nx4\r\nVelmora Engineering Limited\r\nA\r\nB\r\nC\r\n?\r\n>", false,
         kGetVersionFailedText},
        {"prompt line sixth", "Velmora Engineering Limited\r\nA\r\nB\r\nC\r\n1\r\n2\r\n3\r\n4\r\n5\r\n?\r\n>", false, ""},
        {"prompt line fifth", "Velmora Engineering Limited\r\nA\r\nB\r\nC\r\n1\r\n2\r\n3\r\n4\r\n?\r\n>", true, ""},
        {"banner with a trailing blank", "Velmora Engineering Limited \r\nA\r\nB\r\nC\r\n?\r\n", false,
         kGetVersionFailedText},
    };
    for (const Case& c : cases) {
        // A fresh rig per case, so one case's scripted faults and status lines cannot reach the
        // next.
        FlashorRig rig;
        sim::SerialFaults faults;
        faults.commands["/ver"] = c.answer;
        rig.Com3().SetFaults(faults);
        std::string error;
        // The port is opened and configured by hand instead of through EstablishLink, so only the
        // identification query runs.
        ASSERT_TRUE(rig.Core().Port().Open(rig.Com3().DevicePath(), error)) << error;
        ASSERT_TRUE(rig.Core().Port().Apply({9600, 8, 0, 0}));
        // Replaces the rig's 1000 ms silence bound with 300 ms, so the failing cases end sooner.
        rig.Core().Link().Transport().SetSilenceBoundMs(300);
        EXPECT_EQ(rig.Core().Link().GetVersion(), c.ok) << c.name;
        EXPECT_EQ(rig.Core().Status().Line(2), c.line2) << c.name;
        if (c.ok) {
            // Identification lines are counted from the banner: A, B and C are 1, 2 and 3.
            EXPECT_EQ(rig.Core().Link().IdentificationLine(3), "C") << c.name;
        }
    }
}

TEST(FlashorIdentification, LinesAreKeptTo49Characters) {
    FlashorRig rig;
    sim::SerialFaults faults;
    faults.commands["/ver"] = "Velmora Engineering Limited\r\n" + std::string(200, 'P') + "\r\nB\r\nC\r\n?\r\n";
    rig.Com3().SetFaults(faults);
    std::string error;
    ASSERT_TRUE(rig.Core().Port().Open(rig.Com3().DevicePath(), error));
    ASSERT_TRUE(rig.Core().Port().Apply({9600, 8, 0, 0}));
    ASSERT_TRUE(rig.Core().Link().GetVersion());
    EXPECT_EQ(rig.Core().Link().IdentificationLine(1), std::string(49, 'P'));
}

TEST(FlashorStartup, MainModuleConnectsHandshakesAndSwitchesTheTransmittersOff) {
    FlashorRig rig;
    rig.Sounder().SetParameter(Field::HfOnFlag, 1);
    rig.Sounder().SetParameter(Field::LfOnFlag, 1);
    EXPECT_EQ(rig.Core().EstablishLink(), 0);
    EXPECT_EQ(rig.Core().Status().Line(3), kHandshakeOkText);
    // The transmitters were switched on beforehand; the handshake must turn both off, polled until
    // WaitFor's 5 s bound.
    EXPECT_TRUE(FlashorRig::WaitFor([&] {
        return rig.Sounder().Parameter(Field::HfOnFlag) == 0 && rig.Sounder().Parameter(Field::LfOnFlag) == 0;
    })) << "the transmitters were not switched off";
    for (auto item : {FlashorMenuItem::DownloadTag, FlashorMenuItem::InitializeNvm, FlashorMenuItem::ProgramPs,
                      FlashorMenuItem::ProgramTx, FlashorMenuItem::Identification}) {
        EXPECT_TRUE(rig.Core().Enabled(item)) << static_cast<int>(item);
    }
    // The simulated main module's first identification line.
    EXPECT_EQ(rig.Core().IdentificationLines()[0], "Main Processor Module Q71-50500");
}

TEST(FlashorStartup, SearchFindsTheSoundersSettingsInOnePass) {
    FlashorRig rig;
    // Starts at 1200 while the sounder runs at 9600; with auto-detect the core must end on 9600,
    // and the 30 ms read timeout keeps each wrong rate brief.
    rig.Core().SetSettings({1200, 8, 0, 0});
    rig.Core().SetAutoDetect(true);
    rig.Core().Port().SetReadTimeoutMs(30);
    EXPECT_EQ(rig.Core().EstablishLink(), 0);
    EXPECT_EQ(rig.Core().Settings().baud, 9600);
}

TEST(FlashorStartup, NoAnswerWithoutSearchReportsTheFailure) {
    FlashorRig rig;
    rig.Core().SetSettings({1200, 8, 0, 0});
    rig.Core().SetAutoDetect(false);
    EXPECT_EQ(rig.Core().EstablishLink(), -1);
    EXPECT_EQ(rig.Core().Status().Line(1), kFlashorNoLinkText);
    EXPECT_EQ(rig.Core().Status().Line(2), "");
    // Exactly one message reaches the host, and only port choice stays among the items checked
    // here.
    ASSERT_EQ(rig.HostUsed().MessageTexts().size(), 1u);
    EXPECT_FALSE(rig.Core().Enabled(FlashorMenuItem::DownloadTag));
    EXPECT_TRUE(rig.Core().Enabled(FlashorMenuItem::PcPort));
}

// A module that gives the prompt but not its identification is no link:
// "Communications link was successfully established." is never shown.
TEST(FlashorStartup, PromptWithoutIdentificationIsNoLink) {
    FlashorRig rig;
    sim::SerialFaults faults;
    faults.commands["/ver"] = "garbage\r\n>";
    rig.Com3().SetFaults(faults);
    rig.Core().SetAutoDetect(false);
    rig.Core().Link().Transport().SetSilenceBoundMs(300);
    EXPECT_EQ(rig.Core().EstablishLink(), -1);
    EXPECT_EQ(rig.Core().Status().Line(1), kFlashorNoLinkText);
    EXPECT_EQ(rig.Core().Status().Line(2), kGetVersionFailedText);
}

TEST(FlashorStartup, PcPortReconnectsAndHandshakes) {
    FlashorRig rig;
    rig.Core().SetSettings({1200, 8, 0, 0});
    rig.Core().SetAutoDetect(false);
    ASSERT_EQ(rig.Core().EstablishLink(), -1);
    // After a failed link, reconnecting with an explicit path and the right settings links and
    // handshakes without a new EstablishLink.
    EXPECT_EQ(rig.Core().ReconnectPcPort(rig.Com3().DevicePath(), {9600, 8, 0, 0}), 0);
    EXPECT_EQ(rig.Core().Status().Line(3), kHandshakeOkText);
    EXPECT_TRUE(rig.Core().Enabled(FlashorMenuItem::ProgramTx));
}

TEST(FlashorStartup, PrinterModuleAlways38400AndItsMenu) {
    FlashorRig rig(sim::ProcessorModule::Printer);
    // Deliberately wrong settings: the printer module must end on 38400, 8, 0, 0 whatever it was
    // given.
    rig.Core().SetSettings({1200, 7, 2, 2});
    rig.Core().SetAutoDetect(true);
    EXPECT_EQ(rig.Core().EstablishLink(), 0);
    EXPECT_EQ(rig.Core().Settings(), (LineSettings{38400, 8, 0, 0}));
    EXPECT_FALSE(rig.Core().Enabled(FlashorMenuItem::InitializeNvm));
    EXPECT_FALSE(rig.Core().Enabled(FlashorMenuItem::ProgramTx));
    EXPECT_TRUE(rig.Core().Enabled(FlashorMenuItem::ProgramPs));
    const auto lines = rig.Core().IdentificationLines();
    EXPECT_EQ(lines[0], "Printer Processor Module Q71-50610");
    EXPECT_EQ(lines[1], "Firmware Version 2.10");
    // The printer module gives two identification lines; the third is empty.
    EXPECT_EQ(lines[2], "");
    rig.Core().ProgramPs();  // "/PROG"
    EXPECT_EQ(rig.Core().Status().Line(1), "Programming zeroes, erasing, Programming, done.");
}

TEST(FlashorDownload, SuccessTextsAndTheNewVersion) {
    FlashorRig rig;
    ASSERT_EQ(rig.Core().EstablishLink(), 0);
    rig.Sounder().SetParameter(Field::HfOnFlag, 1);
    rig.Sounder().SetParameter(Field::LfOnFlag, 1);
    // The tag's ";VERSION 4.40" line is what the sounder reports as its new firmware after the
    // download.
    ASSERT_TRUE(rig.Core().DownloadTag(rig.WriteTag("n.tag", ";VERSION 4.40\r\nDATA\r\n")));
    EXPECT_EQ(rig.Core().Status().Line(1), kDownloadOkText);
    EXPECT_EQ(rig.Core().Status().Line(3), kHandshakeOkText);
    EXPECT_EQ(rig.Core().IdentificationLines()[1], "Firmware Version 4.40");
    // The handshake after the download switched both transmitters off again
    // ("$pvmr06,0," and "$pvmr09,0,").
    EXPECT_TRUE(FlashorRig::WaitFor([&] {
        return rig.Sounder().Parameter(Field::HfOnFlag) == 0 && rig.Sounder().Parameter(Field::LfOnFlag) == 0;
    }));
}

TEST(FlashorDownload, FailureTextsAndProgrammingDisabledUntilIdentified) {
    FlashorRig rig;
    ASSERT_EQ(rig.Core().EstablishLink(), 0);
    sim::SerialFaults faults;
    // The simulated module falls silent once the download has started.
    faults.silentAfterStart = true;
    rig.Com3().SetFaults(faults);
    EXPECT_FALSE(rig.Core().DownloadTag(rig.WriteTag("s.tag", ";VERSION 4.41\r\nDATA\r\n")));
    EXPECT_EQ(rig.Core().Status().Line(1), kFlashorDownloadFailed1);
    EXPECT_EQ(rig.Core().Status().Line(2), kFlashorDownloadFailed2);
    // The link state stays 0, but the programming items stay off until the module is identified
    // again; only a new download stays offered.
    EXPECT_EQ(rig.Core().LinkState(), 0);
    EXPECT_TRUE(rig.Core().Enabled(FlashorMenuItem::DownloadTag));
    for (auto item : {FlashorMenuItem::InitializeNvm, FlashorMenuItem::ProgramPs, FlashorMenuItem::ProgramTx}) {
        EXPECT_FALSE(rig.Core().Enabled(item)) << static_cast<int>(item);
    }
    // A refused file sends nothing: the firmware is still the one identified.
    FlashorRig other;
    ASSERT_EQ(other.Core().EstablishLink(), 0);
    // A tag file that cannot be read fails before anything is sent, so programming stays enabled.
    EXPECT_FALSE(other.Core().DownloadTag("/nonexistent/x.tag"));
    EXPECT_TRUE(other.Core().Enabled(FlashorMenuItem::ProgramPs));
}

TEST(FlashorDownload, FallbackTo19200BecomesTheProfileSettings) {
    FlashorRig rig;
    ASSERT_EQ(rig.Core().EstablishLink(), 0);
    sim::SerialFaults faults;
    // After the download starts, the module answers at 19200; the core follows and keeps that rate
    // as its settings.
    faults.baudAfterStart = 19200;
    rig.Com3().SetFaults(faults);
    ASSERT_TRUE(rig.Core().DownloadTag(rig.WriteTag("f.tag", ";VERSION 4.42\r\nDATA\r\n")));
    EXPECT_EQ(rig.Core().Settings(), (LineSettings{19200, 8, 0, 0}));
    Profile profile;
    rig.Core().WriteProfile(profile);
    EXPECT_EQ(profile.GetInt("PC Port", "Baud Rate", 0), 19200);
    // Firmware Code is 0 for the main module, against 1 for the printer module below.
    EXPECT_EQ(profile.GetInt("Upgrade", "Firmware Code", -1), 0);
}

TEST(FlashorProfile, PrinterModuleWritesOnlyItsChoiceAndPort) {
    FlashorRig rig(sim::ProcessorModule::Printer);
    rig.Core().SetSettings({38400, 8, 0, 0});
    Profile profile;
    rig.Core().WriteProfile(profile);
    // For the printer module only the module choice is written; the PC Port keys stay absent, so
    // GetInt returns its -1 default.
    EXPECT_EQ(profile.GetInt("Upgrade", "Firmware Code", -1), 1);
    EXPECT_EQ(profile.GetInt("PC Port", "Baud Rate", -1), -1);
    EXPECT_EQ(profile.GetInt("PC Port", "AutoDetect", -1), -1);
    // A second core on the same host, reading the profile written above.
    FlashorCore read(rig.HostUsed());
    read.ReadProfile(profile);
    EXPECT_EQ(read.Module(), ProcessorModule::Printer);
    // With no AutoDetect key written, the read-back core reports auto-detect on.
    EXPECT_TRUE(read.AutoDetect());
}

TEST(FlashorMenu, EnablingRules) {
    using I = FlashorMenuItem;
    // The main module, linked and idle; the other cases vary one member at a time, the third being
    // false in "after a failed download" and the fourth true in "busy".
    const FlashorMenuState linked{0, ProcessorModule::Main, true, false};
    const struct {
        const char* what;
        FlashorMenuState state;
        std::vector<I> enabled;
    } cases[] = {
        {"main module", linked,
         {I::Exit, I::PcPort, I::DownloadTag, I::InitializeNvm, I::ProgramPs, I::ProgramTx, I::Identification, I::About}},
        {"printer module", {0, ProcessorModule::Printer, true, false},
         {I::Exit, I::PcPort, I::DownloadTag, I::ProgramPs, I::Identification, I::About}},
        {"no link", {-1, ProcessorModule::Main, false, false}, {I::Exit, I::PcPort, I::About}},
        {"abandoned", {-2, ProcessorModule::Main, false, false}, {I::Exit, I::PcPort, I::About}},
        {"after a failed download", {0, ProcessorModule::Main, false, false},
         {I::Exit, I::PcPort, I::DownloadTag, I::Identification, I::About}},
        // While an exchange runs only Exit (a deferred close) stays.
        {"busy", {0, ProcessorModule::Main, true, true}, {I::Exit}},
    };
    // Every item is checked in every case, so an item enabled but not listed fails as well;
    // HelpContents and HelpSearch are in no case's list and so are expected off throughout.
    const I all[] = {I::Exit,      I::PcPort,         I::DownloadTag, I::InitializeNvm, I::ProgramPs,
                     I::ProgramTx, I::Identification, I::HelpContents, I::HelpSearch,  I::About};
    for (const auto& c : cases) {
        for (const I item : all) {
            const bool want = std::find(c.enabled.begin(), c.enabled.end(), item) != c.enabled.end();
            EXPECT_EQ(FlashorMenuEnabled(item, c.state), want) << c.what << ": item " << static_cast<int>(item);
        }
    }
}

}  // namespace
}  // namespace velmora::test
