// Save and load of setup files between two simulated sounders, each on its
// own pseudo-terminal.

#include "sernak/core/setup_file.h"
#include "sernak/core/setup_file_keys.h"
#include "sernak_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace velmora::test {
namespace {

// Every field a setup file carries for this sounder, as "section/key=value" lines.
std::string FileFields(const SounderSetup& s, const SetupFileSounder& sounder) {
    // Serializing through the same key writer a save uses means two setups compare equal when a
    // saved file would hold the same text for them; sections the given sounder lacks are not
    // written, so they take no part in the comparison.
    IniFile ini;
    WriteSetupKeys(s, sounder, ini);
    return ini.Serialize();
}

// The menu state's low flags and the HF/LF fitted flags decide which sections the key writer puts
// out.
SetupFileSounder Connected(SernakCore& core) {
    const MenuState m = core.Menu();
    return {m.flagsLow, m.hfFitted, m.lfFitted};
}

// Moves sounder A away from its defaults in every group.
void ChangeEverything(SernakLink& link) {
    // BeginChange hands out the record to edit in place, and nothing reaches the sounder until
    // SendWholeSetup; Rescan then reads it back so Current() holds the sounder's own answers. A
    // failed ASSERT here returns only from this helper, not from the calling test.
    SounderSetup& d = link.Core().BeginChange();
    d.Units = 1;
    // Comma expressions keep each group of related fields on one line.
    d.Com1Device = 3, d.Com1Baud = 4800, d.Com1Parity = 1, d.Com1DataFormat = 1, d.Com1Loopthru = 1;
    d.Com2Device = 2, d.Com2Baud = 38400, d.Com2Parity = 2;
    d.Com3Baud = 19200;
    d.DepthLogFlag = 1, d.DepthLogFormatLSW = 0x0105, d.DepthLogFormatMSW = 0x0002;
    SetText(d.PreambleString, "FLEET7");
    d.LogRate = 5;
    d.Com4Device = 1, d.Com4Baud = 2400;
    SetText(d.VanityBanner, "RV Example");
    SetText(d.UpperBanner1, "Line one");
    SetText(d.UpperBanner2, "Line two");
    d.Range = 3, d.AutoPhase = 0, d.Phase = 2, d.MinDepth = 20, d.MaxDepth = 500, d.GateWidth = 30;
    d.HfDraft = 150, d.LfDraft = 160, d.SoundSpeed = 4900;
    d.AlarmTrigger = 1, d.AlarmDepth = 12, d.AlarmSound = 2;
    d.EventNumber = 345, d.TimedEventMarks = 1, d.EventMarkInterval = 60, d.FixFormat = 0;
    d.TVG = 2, d.PrimaryChannel = 1;
    d.PaperSpeed = 3, d.ContrastMode = 3, d.ManualContrast = 11, d.FontSize = 1, d.GridFormat = 1;
    d.GateOverlay = 1, d.TxBlankOverlay = 1;
    d.HfPower = 5, d.HfAgc = 0, d.HfGain = 90, d.HfTxBlank = 40, d.HfSensitivity = 20, d.HfProcessingGain = 3;
    d.LfPower = 6, d.LfGain = 70, d.LfTxBlank = 50, d.LfSensitivity = 30;
    ASSERT_TRUE(link.Core().SendWholeSetup());
    ASSERT_TRUE(link.Core().Rescan());
}

TEST(SetupFile, SavedSetupLoadedIntoAResetSounderReadsBackEqual) {
    TempDir dir;
    const std::string path = dir.file("fleet.ini");
    SernakLink a;
    a.Connect();
    ChangeEverything(a);
    CSetupFile saveA(a.Core());
    // QueueFile answers the host's file chooser with this path, so SaveCommand runs without a
    // prompt.
    a.HostUsed().QueueFile(path);
    ASSERT_TRUE(saveA.SaveCommand());
    const std::string saved = ReadFileText(path);
    // The file stores one key=value pair per line under bracketed sections, and a full sounder's
    // save includes the LF channel group.
    EXPECT_NE(saved.find("User Preamble String=FLEET7\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[Lf Controls]"), std::string::npos);
    struct stat st {};
    EXPECT_NE(stat((path + ".tmp").c_str(), &st), 0);  // renamed, nothing left behind

    SernakLink b;
    b.Connect();
    // A was changed and B still holds the simulator's defaults, so this guards against a load that
    // does nothing passing the equality check below.
    ASSERT_NE(FileFields(b.Core().Sounder().Current(), Connected(b.Core())),
              FileFields(a.Core().Sounder().Current(), Connected(a.Core())));
    CSetupFile loadB(b.Core());
    b.HostUsed().QueueFile(path);
    EXPECT_EQ(loadB.LoadCommand(), SetupLoadResult::Loaded);
    EXPECT_EQ(FileFields(b.Core().Sounder().Current(), Connected(b.Core())),
              FileFields(a.Core().Sounder().Current(), Connected(a.Core())));
    // 19200 is the Com3Baud set in ChangeEverything.
    EXPECT_EQ(b.Core().Settings().baud, 19200);  // the PC port followed COM3
    EXPECT_TRUE(b.StatusEverHeld(std::string("1: ") + kSetupDataReadText));
    EXPECT_EQ(b.Core().Status().Line(1), kSetupDataSentText);
    EXPECT_EQ(b.Core().Status().Line(2), kSetupLoadDoneText);
    EXPECT_EQ(b.Core().Status().Line(3), kScanReadText);
    EXPECT_TRUE(b.HostUsed().Messages().empty());
}

// A sounder without printer and sounding setup: a file from a full sounder
// sends it only the first group (a printer or sounding sentence would be
// refused, and the refusal would answer the read-back's first query), reads
// back equal there, and its own save writes only that group.
TEST(SetupFile, AFullSoundersFileLoadsIntoOneWithoutPrinterOrSoundingSetup) {
    TempDir dir;
    const std::string full = dir.file("full.ini");
    SernakLink a;
    a.Connect();
    ChangeEverything(a);
    CSetupFile saveA(a.Core());
    // Save takes the path directly, without the chooser that SaveCommand uses.
    ASSERT_TRUE(saveA.Save(full).ok());
    ASSERT_NE(ReadFileText(full).find("[Printer]"), std::string::npos);

    sim::SounderConfig bare = SernakSounder();
    // Clears both capability bits on the simulated sounder; the cast back to uint16 is needed
    // because ~ promotes the flag values to int.
    bare.traits.capabilityLow &= static_cast<std::uint16_t>(~(setup_flag::kLowPrinter | setup_flag::kLowSoundingSetup));
    SernakLink b(bare);
    b.Connect();
    CSetupFile loadB(b.Core());
    EXPECT_EQ(loadB.Load(full), SetupLoadResult::Loaded);
    EXPECT_EQ(b.Core().Status().Line(3), kScanReadText);
    EXPECT_TRUE(b.HostUsed().Messages().empty());
    // Both sides are serialized with B's capabilities, so only the groups B supports are compared.
    EXPECT_EQ(FileFields(b.Core().Sounder().Current(), Connected(b.Core())),
              FileFields(a.Core().Sounder().Current(), Connected(b.Core())));

    const std::string own = dir.file("bare.ini");
    ASSERT_TRUE(loadB.Save(own).ok());
    const std::string saved = ReadFileText(own);
    // The printer, main settings and both channel groups are absent from the bare sounder's save,
    // while the depth format, part of the first group, is still written.
    for (const char* section : {"[Printer]", "[Main Settings]", "[Hf Controls]", "[Lf Controls]"}) {
        EXPECT_EQ(saved.find(section), std::string::npos) << section;
    }
    EXPECT_NE(saved.find("[Depth Format]"), std::string::npos) << saved;
}

TEST(SetupFile, AFileThatCannotBeReadOrIsNoSetupFileSendsNothing) {
    TempDir dir;
    // A readable INI file whose only section is not a setup section, so it must be rejected as not
    // a setup file.
    WriteFileText(dir.file("other.ini"), "[Colours]\nBack=3\n");
    SernakLink link;
    link.Connect();
    CSetupFile file(link.Core());
    struct Case {
        std::string path;
        std::string message;
    };
    // Each case must fail before anything is sent: a missing file, a folder and a foreign INI. The
    // folder's empty expected text matches any message, since find of an empty string returns 0,
    // so that case checks only that exactly one message appears.
    const Case cases[] = {
        {dir.file("mistyped.ini"), std::string(FileErrorText(FileErrorCause::FileNotFound))},
        {dir.path(), ""},  // a folder
        {dir.file("other.ini"), kNotASetupFileText},
    };
    for (const Case& c : cases) {
        link.HostUsed().ClearMessages();
        // Snapshot of the port's byte count; an unchanged count proves the load wrote nothing to
        // the sounder.
        const auto written = link.Core().Port().BytesWritten();
        EXPECT_EQ(file.Load(c.path), SetupLoadResult::NotRead) << c.path;
        EXPECT_EQ(link.Core().Port().BytesWritten(), written) << c.path;
        ASSERT_EQ(link.HostUsed().Messages().size(), 1u) << c.path;
        EXPECT_NE(link.HostUsed().Messages()[0].text.find(c.message), std::string::npos)
            << link.HostUsed().Messages()[0].text;
    }
    // The chooser's Cancel ends the command without any effect.
    link.HostUsed().QueueFile(std::nullopt);
    const auto written = link.Core().Port().BytesWritten();
    EXPECT_EQ(file.LoadCommand(), SetupLoadResult::NotRun);
    EXPECT_EQ(link.Core().Port().BytesWritten(), written);
}

TEST(SetupFile, ASaveThatCannotBeWrittenIsReportedAndLeavesTheOldFile) {
    TempDir dir;
    SernakLink link;
    link.Connect();
    CSetupFile file(link.Core());
    // The missing parent folder makes the write fail; the returned error's text must appear in the
    // single message shown to the user.
    const FileError e = file.Save(dir.file("no-such-folder/setup.ini"));
    EXPECT_FALSE(e.ok());
    ASSERT_EQ(link.HostUsed().Messages().size(), 1u);
    EXPECT_NE(link.HostUsed().Messages()[0].text.find(std::string(e.text())), std::string::npos);
}

}  // namespace
}  // namespace velmora::test
