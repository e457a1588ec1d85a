// Configuration files against the simulated sounder: a file saved from it and
// loaded into it after a reset to defaults restores every parameter it names
// (read back from the simulator's own blocks), the commands' enabling, and
// how files are read and written on disk.

#include "bathyra/core/command_ids.h"
#include "bathyra/core/config_reader.h"
#include "bathyra/core/config_writer.h"
#include "sim_cycle_fixture.h"
#include "simulator/field_table.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>

#include <sys/stat.h>

namespace velmora {
namespace {

using test::SimCycleFixture;
using test::TempDir;
using Strings = std::vector<std::string>;

// The OR adds the pinger-mode capability bit and keeps every other capability of the fast
// configuration, so the sounder accepts a PingerModeFlag of 1 in the save-and-load test.
sim::SounderConfig PingerConfig() {
    sim::SounderConfig config = SimCycleFixture::FastConfig();
    config.traits.capabilityLow |= capability::kPingerMode;
    return config;
}

// A running view on a simulated sounder that has pinger mode.
class ConfigSim : public ::testing::Test {
protected:
    // The fixture is built with the pinger configuration, so the sounder has that capability from
    // the start. Create starts the view against the simulated bus, and the three poll ticks run
    // the cycle before any test body acts.
    ConfigSim() : f(PingerConfig()) {
        f.Create();
        for (int i = 0; i < 3; ++i) f.PollTick();
    }

    // Front-panel changes, then polls until the PC has read both blocks back.
    void SetAtSounder(const std::vector<std::pair<sim::Field, std::uint32_t>>& values) {
        // The field name is streamed into the failure message, so a refused value says which field
        // it was. ASSERT_EQ in a void helper returns only from the helper, so a refusal stops the
        // remaining changes but not the calling test.
        for (const auto& [field, value] : values) {
            ASSERT_EQ(f.Sounder().SetParameter(field, value), sim::SetOutcome::Accepted) << sim::InfoOf(field).name;
        }
        for (int i = 0; i < 4; ++i) f.PollTick();
    }

    // The sounder's value of every block field a configuration file names.
    std::map<std::string, std::string> SounderValues() {
        // Only keys aimed at block A or block B are gathered; keys with other targets are skipped.
        // Values are kept as strings so that text fields and numeric fields can sit in one map and
        // be compared whole.
        std::map<std::string, std::string> values;
        for (const ConfigKey& key : ConfigKeys()) {
            if (key.target != ConfigTarget::BlockA && key.target != ConfigTarget::BlockB) continue;
            const std::optional<sim::Field> field = sim::FindField(key.name);
            // EXPECT rather than ASSERT: a name the simulator does not know is reported, and the
            // remaining keys are still collected.
            EXPECT_TRUE(field) << key.name;
            if (!field) continue;
            values[std::string(key.name)] = key.reading == ConfigReading::Text ? f.Sounder().ParameterText(*field)
                                                                                : std::to_string(f.Sounder().Parameter(*field));
        }
        return values;
    }

    // Queues the path that the host's file chooser will return (std::nullopt plays a cancelled
    // chooser) and runs the command. DrainAll then lets the exchanges the command posts finish
    // before OnCommand's result is returned.
    bool Run(int commandId, std::optional<std::string> file) {
        f.Host().QueueFile(std::move(file));
        const bool done = f.View().OnCommand(commandId);
        f.Host().DrainAll();
        return done;
    }

    SimCycleFixture f;
    TempDir dir;
};

TEST_F(ConfigSim, ASavedFileLoadedAfterAResetRestoresEveryParameterItNames) {
    using F = sim::Field;
    // Working units first: the lengths that follow are in feet.
    SetAtSounder({{F::Units, 1}, {F::AutoPhase, 0}});
    // All these changes go through one call, so the four read-back ticks in SetAtSounder come
    // after the whole set has been accepted.
    SetAtSounder({
        {F::LfOnFlag, 0}, {F::LfPower, 3}, {F::LfAgc, 0}, {F::LfGain, 77}, {F::LfProcessingGain, 5},
        {F::LfSensitivity, 33}, {F::LfTxBlank, 25}, {F::LfPulse, 4}, {F::HfPower, 8}, {F::HfAgc, 0},
        {F::HfGain, 200}, {F::HfProcessingGain, 0}, {F::HfSensitivity, 100}, {F::HfTxBlank, 12}, {F::HfPulse, 3},
        {F::Range, 5}, {F::Phase, 3}, {F::MinDepth, 10}, {F::MaxDepth, 900}, {F::LfDraft, 120}, {F::HfDraft, 75},
        {F::SoundSpeed, 4900}, {F::TimedEventMarks, 1}, {F::EventMarkInterval, 120}, {F::TVG, 2},
        {F::GateWidth, 50}, {F::PrimaryChannel, 1}, {F::PingerModeFlag, 1},
        {F::Com1Device, 5}, {F::Com1Baud, 19200}, {F::Com1Parity, 1}, {F::Com1DataFormat, 1}, {F::Com1Loopthru, 1},
        {F::Com2Device, 3}, {F::Com2Baud, 2400}, {F::Com2Parity, 2}, {F::Com2DataFormat, 1}, {F::Com2Loopthru, 1},
        {F::Com3Baud, 38400}, {F::Com3Parity, 1}, {F::Com3DataFormat, 1},
        {F::Com4Device, 6}, {F::Com4Baud, 300}, {F::Com4Parity, 2}, {F::Com4DataFormat, 1}, {F::Com4Loopthru, 1},
        {F::DepthLogFlag, 1}, {F::DepthLogFormatLSW, 4660}, {F::DepthLogFormatMSW, 22},
        {F::HfMuxCode, 5}, {F::LfMuxCode, 3}, {F::SyncModeFlag, 1},
    });
    // The preamble is a text field, so it goes through SetParameterText and gets its own four
    // ticks to be read back.
    ASSERT_EQ(f.Sounder().SetParameterText(F::PreambleString, "$VMR,DPT"), sim::SetOutcome::Accepted);
    for (int i = 0; i < 4; ++i) f.PollTick();
    // The program options and the ping interval are given values that the reset below clears, so
    // the load can be seen to restore them.
    f.View().RemoteControl().Settings() = {true, true, false, dir.path()};
    f.View().ApplyPingInterval(200);
    // The snapshot is taken only after every change has been read back, so it holds the values the
    // file should carry.
    const std::map<std::string, std::string> saved = SounderValues();

    const std::string file = dir.file("survey.cfg");
    ASSERT_TRUE(Run(command_id::kSaveConfig, file));
    // The lines are joined with no separator, so each line from ConfigFileLines must already end
    // with its own line end for the whole text to match the file byte for byte.
    EXPECT_EQ(test::ReadFileText(file),
              [&] {
                  std::string all;
                  for (const std::string& l : ConfigFileLines(f.View().Sounder(), f.View().RemoteControl().Settings(), 200))
                      all += l;
                  return all;
              }());
    // The leading newline pins the key to the start of a line. The loop-through value of 1 is
    // written as "on", followed by a tab.
    EXPECT_NE(test::ReadFileText(file).find("\nCom4Loopthru=on\t"), std::string::npos);

    // Reset the sounder to its defaults and forget the program options.
    f.Sounder().InitializeNvm();
    // Four ticks let the PC read back both blocks after the NVM reset.
    for (int i = 0; i < 4; ++i) f.PollTick();
    f.View().RemoteControl().Settings() = {};
    f.View().ApplyPingInterval(50);
    // Without this check, a reset that changed nothing would let the later equality pass without
    // the load doing anything.
    ASSERT_NE(SounderValues(), saved);

    f.Host().ClearMessages();
    ASSERT_TRUE(Run(command_id::kLoadConfig, file));
    // An empty message list means the load raised no error or warning.
    EXPECT_EQ(f.Host().MessageTexts(), Strings{});
    for (int i = 0; i < 2; ++i) f.PollTick();
    EXPECT_EQ(SounderValues(), saved);
    EXPECT_EQ(f.View().RemoteControl().Settings(), (RemoteControlSettings{true, true, false, dir.path()}));
    EXPECT_EQ(f.View().PingInterval(), 200u);
    // The ping-trigger timer is restarted with the loaded interval, not only the stored value.
    EXPECT_EQ(f.Host().TimerPeriod(view_timer::kPingTrigger), 200);
    // What the program shows is what the sounder read back.
    EXPECT_EQ(f.View().Sounder().InB(parms_b::Com1Loopthru), 1u);
    // Both checks read the program's own copies of the blocks (InA/InB), not the simulator.
    EXPECT_EQ(f.View().Sounder().InA(parms_a::Units), 1u);
}

TEST_F(ConfigSim, LoadingSendsBothBlocksOnce) {
    const std::string file = dir.file("a.cfg");
    test::WriteFileText(file, "Range=4\nCom1Baud=9600\n");
    // Forget clears the record of earlier traffic, so the counts below cover only this load.
    f.Forget();
    ASSERT_TRUE(Run(command_id::kLoadConfig, file));
    const Strings sent = f.Sent();
    // Range lies in block A and Com1Baud in block B. Each block goes out exactly once, however
    // many of its fields the file names.
    EXPECT_EQ(f.Count(sent, "S10"), 1);  // block A
    EXPECT_EQ(f.Count(sent, "S11"), 1);  // block B
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::Range), 4u);
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::Com1Baud), 9600u);
    // Fields the file does not name keep their values.
    EXPECT_EQ(f.Sounder().Parameter(sim::Field::SoundSpeed), 1500u);
}

TEST_F(ConfigSim, AFileWithCrLfLineEndsReadsLikeOneWithLfEnds) {
    const std::string text =
        "[LF Channel]\nLfOnFlag=on\t\t;LF Channel transmit on/off\nLfAgc=on\nRange=6\n"
        "PrimaryChannel=HF\nCom2Parity=odd\nSyncModeFlag=internal\nPath=/tmp\nPreambleString=ABC\n";
    std::string crlf;
    // Each "\n" becomes "\r\n", and every other byte is copied unchanged.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Writes the content, loads it with ReadConfigFile rather than the command, and copies both
    // outgoing blocks before DrainAll sends them. The copy is needed because sending resets those
    // buffers to 0xFF. Returns the blocks together with the path setting.
    auto outgoing = [&](const std::string& name, const std::string& content) {
        test::WriteFileText(dir.file(name), content);
        f.View().Config().SetLoadPath(dir.file(name));
        EXPECT_TRUE(f.View().Config().ReadConfigFile());
        auto blocks = std::make_pair(std::vector<std::uint8_t>(f.View().Sounder().OutgoingA().begin(),
                                                              f.View().Sounder().OutgoingA().end()),
                                     std::vector<std::uint8_t>(f.View().Sounder().OutgoingB().begin(),
                                                              f.View().Sounder().OutgoingB().end()));
        const std::string path = f.View().RemoteControl().Settings().path;
        f.Host().DrainAll();
        return std::make_pair(blocks, path);
    };
    const auto lf = outgoing("lf.cfg", text);
    const auto crlfRead = outgoing("crlf.cfg", crlf);
    // Identical results show that no '\r' stays in any value, including the path "/tmp" and the
    // preamble "ABC".
    EXPECT_EQ(crlfRead, lf);
    EXPECT_EQ(lf.second, "/tmp");
    // After the drain, the values read back show that LfAgc=on became 1 and that Range 6 reached
    // block A.
    EXPECT_EQ(f.View().Sounder().InA(parms_a::LfAgc), 1u);
    EXPECT_EQ(f.View().Sounder().InA(parms_a::Range), 6u);
}

// A line longer than the 255 characters read of it: the rest is not taken
// as another line (which could set a key hidden at its end).
TEST_F(ConfigSim, TheRestOfAnOverlongLineIsNotReadAsALine) {
    const std::string file = dir.file("long.cfg");
    // Worked example: ";" plus 254 x's fills the 255 characters read, so "Range=8" lies beyond
    // them and must be dropped. In "Range=1\tRange=7" the tab ends the value, so Range is 1. OutA
    // is checked because nothing has been drained yet.
    test::WriteFileText(file, ";" + std::string(254, 'x') + "Range=8\nRange=1\tRange=7\nUnits=2");
    f.View().Config().SetLoadPath(file);
    ASSERT_TRUE(f.View().Config().ReadConfigFile());
    EXPECT_EQ(f.View().Sounder().OutA(parms_a::Range), 1u);
    EXPECT_EQ(f.View().Sounder().OutA(parms_a::Units), 2u);  // a last line without its line end counts
}

TEST_F(ConfigSim, ALineIsReadUpToA0Byte) {
    const std::string file = dir.file("zero.cfg");
    // The explicit length of 22 keeps the embedded 0 byte: 7 + 1 + 8 + 6 bytes.
    test::WriteFileText(file, std::string("Range=3\0Units=2\nTVG=2\n", 22));
    f.View().Config().SetLoadPath(file);
    ASSERT_TRUE(f.View().Config().ReadConfigFile());
    EXPECT_EQ(f.View().Sounder().OutA(parms_a::Range), 3u);
    // Units=2 follows the 0 byte on the same line, so it is never read. Its outgoing byte keeps
    // 0xFF, the value a field has when it is left unchanged.
    EXPECT_EQ(f.View().Sounder().OutA(parms_a::Units), 0xFFu);
    EXPECT_EQ(f.View().Sounder().OutA(parms_a::TVG), 2u);
}

TEST_F(ConfigSim, FilesThatCannotBeReadChangeNothing) {
    // Three paths that cannot be read as files: one that does not exist, a directory named like a
    // configuration file, and a FIFO. mkfifo must succeed, or the FIFO case would test nothing.
    std::filesystem::create_directory(dir.file("folder.cfg"));
    const char* fifoName = "pipe.cfg";
    ASSERT_EQ(::mkfifo(dir.file(fifoName).c_str(), 0600), 0);
    for (const std::string& path : {dir.file("missing.cfg"), dir.file("folder.cfg"), dir.file(fifoName)}) {
        f.Host().ClearMessages();
        f.View().Config().SetLoadPath(path);
        EXPECT_FALSE(f.View().Config().ReadConfigFile()) << path;
        EXPECT_EQ(f.Host().MessageTexts(), Strings{"Error opening configuration file!"}) << path;
        // Each failure must post no messages and must record no modification time for a loaded
        // file.
        EXPECT_TRUE(f.Host().Pending().empty()) << path;
        EXPECT_FALSE(f.View().Config().LoadedModificationTime()) << path;
    }
}

// With nothing queued, both choosers act as cancelled. The commands still report that they were
// handled, but they send no block and create no file in the temporary folder.
TEST_F(ConfigSim, ChoosersAskForConfigurationFilesAndCancelDoesNothing) {
    f.Forget();
    EXPECT_TRUE(Run(command_id::kLoadConfig, std::nullopt));
    EXPECT_TRUE(Run(command_id::kSaveConfig, std::nullopt));
    ASSERT_EQ(f.Host().FileDialogs().size(), 2u);
    const FileDialogSpec& load = f.Host().FileDialogs()[0];
    const FileDialogSpec& save = f.Host().FileDialogs()[1];
    EXPECT_EQ(load.defaultExtension, "cfg");
    EXPECT_EQ(load.filter, "*.cfg");
    EXPECT_TRUE(load.mustExist);
    EXPECT_FALSE(load.overwritePrompt);
    EXPECT_EQ(save.defaultExtension, "cfg");
    EXPECT_TRUE(save.overwritePrompt);
    EXPECT_FALSE(save.mustExist);
    EXPECT_EQ(f.Count(f.Sent(), "S10"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(ConfigSim, AFailedSaveLeavesTheEarlierFileAsItWas) {
    const std::string file = dir.file("keep.cfg");
    test::WriteFileText(file, "Range=2\n");
    // The fault is attached to the temporary name keep.cfg.tmp, so the save writes there first.
    // The original file is checked afterwards to show that it was never replaced.
    FileFaults faults;
    faults.Add({"keep.cfg.tmp", FileErrorCause::None, 1000, FileErrorCause::DiskFull});
    // A separate ConfigFiles is built over the view's sounder and settings, because only this
    // constructor takes the fault list.
    ConfigFiles files(f.Host(), f.View().Sounder(), f.View().RemoteControl().Settings(), f.View(), &faults);
    files.SetSavePath(file);
    f.Host().ClearMessages();
    EXPECT_FALSE(files.WriteConfigFile());
    EXPECT_EQ(f.Host().MessageTexts(), Strings{"The disk is full"});
    // After the failed write, the earlier file keeps its bytes, and the temporary file has been
    // removed.
    EXPECT_EQ(test::ReadFileText(file), "Range=2\n");
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

// A folder that takes no new file (read-only, the file itself writable):
// the file is written in place instead.
TEST_F(ConfigSim, SavingWhereNoTemporaryFileCanBeMadeWritesInPlace) {
    const std::string file = dir.file("in-place.cfg");
    test::WriteFileText(file, "Range=2\n");
    FileFaults faults;
    // Access to the temporary file is denied, so the save falls back to writing the target file
    // directly, with no message.
    faults.Add({"in-place.cfg.tmp", FileErrorCause::AccessDenied});
    ConfigFiles files(f.Host(), f.View().Sounder(), f.View().RemoteControl().Settings(), f.View(), &faults);
    files.SetSavePath(file);
    f.Host().ClearMessages();
    EXPECT_TRUE(files.WriteConfigFile());
    EXPECT_TRUE(f.Host().MessageTexts().empty());
    EXPECT_EQ(test::ReadFileText(file).rfind("[File Recording: remote Control Mode only]\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

    // Neither the temporary file nor the file itself: the open fails.
    faults.Add({"in-place.cfg", FileErrorCause::AccessDenied});
    // The messages were already shown to be empty at the check above, so this failure's one
    // message is the only one expected.
    EXPECT_FALSE(files.WriteConfigFile());
    EXPECT_EQ(f.Host().MessageTexts(), Strings{"Error opening configuration file!"});
}

TEST_F(ConfigSim, SavingIntoAMissingFolderFailsWithItsMessage) {
    f.View().Config().SetSavePath(dir.file("no/such/folder/a.cfg"));
    f.Host().ClearMessages();
    EXPECT_FALSE(f.View().Config().WriteConfigFile());
    EXPECT_EQ(f.Host().MessageTexts(), Strings{"Error opening configuration file!"});
}

TEST_F(ConfigSim, SavingReplacesAnEarlierFile) {
    const std::string file = dir.file("replace.cfg");
    // The old content is 10000 bytes of 0x01, longer than the new file. Any byte left over from an
    // untruncated write would show up in the find below.
    test::WriteFileText(file, std::string(10000, '\x01'));
    f.View().Config().SetSavePath(file);
    ASSERT_TRUE(f.View().Config().WriteConfigFile());
    EXPECT_EQ(test::ReadFileText(file).rfind("[File Recording: remote Control Mode only]\n", 0), 0u);
    EXPECT_EQ(test::ReadFileText(file).find('\x01'), std::string::npos);
}

// --- Menu state ---

TEST(ConfigCommands, NeedARunningSounderWithValidParameters) {
    {
        // The first block uses firmware that the version check rejects. The view still runs, but
        // parameters are not valid, so all three commands are shown off and refused, and no
        // chooser opens.
        sim::SounderConfig config = SimCycleFixture::FastConfig();
        config.firmwareVersion = "3.90";  // unsupported: parameters not valid
        SimCycleFixture f(config);
        f.Create();
        ASSERT_TRUE(f.View().Running());
        for (int id : {command_id::kLoadConfig, command_id::kSaveConfig, command_id::kThreeMinuteCheck}) {
            EXPECT_EQ(f.View().StateOf(id), (CommandState{false, false})) << id;
            EXPECT_FALSE(f.View().OnCommand(id)) << id;
        }
        EXPECT_TRUE(f.Host().FileDialogs().empty());
    }
    {
        sim::BusPlan plan;
        // The second block has no sounder on the bus. The load command is shown off, yet choosing
        // it still returns true and only reports that no echosounder was detected.
        plan.sounderAt = std::nullopt;
        SimCycleFixture f(SimCycleFixture::FastConfig(), plan);
        f.Create();
        f.Host().ClearMessages();
        EXPECT_EQ(f.View().StateOf(command_id::kLoadConfig), (CommandState{false, false}));
        EXPECT_TRUE(f.View().OnCommand(command_id::kLoadConfig));
        EXPECT_EQ(f.Host().MessageTexts(), Strings{"No echosounder detected!"});
    }
    {
        // The third block uses the default fixture with supported firmware. Each command takes the
        // state {true, false}, the enabled state without a check mark.
        SimCycleFixture f;
        f.Create();
        for (int id : {command_id::kLoadConfig, command_id::kSaveConfig, command_id::kThreeMinuteCheck}) {
            EXPECT_EQ(f.View().StateOf(id), (CommandState{true, false})) << id;
        }
    }
}

}  // namespace
}  // namespace velmora
