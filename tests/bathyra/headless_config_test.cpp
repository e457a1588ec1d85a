// `bathyra --headless` with configuration files: --config, --save-config,
// --remote-control and --rc-tick-ms against the in-process simulator.

#include "bathyra/app/headless_run.h"
#include "bathyra/app/simulated_bus.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::TempDir;

std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
    return text;
}

struct RunResult {
    int status = -1;
    std::string err;
};

RunResult RunBathyra(std::vector<std::string_view> args, std::function<bool()> between = {}) {
    const ParsedCommandLine parsed = ParseBathyraCommandLine(args);
    EXPECT_EQ(parsed.action, CommandLineAction::Run) << parsed.error;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    HeadlessIo io;
    io.out = out;
    io.err = err;
    io.interrupted = std::move(between);
    RunResult run;
    run.status = RunHeadless(parsed.options, MakeSimulatedBus, io);
    run.err = ReadAll(err);
    std::fclose(out);
    std::fclose(err);
    return run;
}

// The value of `key` in a configuration file as written ("key=value<TAB>...").
std::string ValueIn(const std::string& text, const std::string& key) {
    const std::size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return "(missing)";
    const std::size_t start = at + key.size() + 2;
    return text.substr(start, text.find('\t', start) - start);
}

TEST(HeadlessConfigOptions, AreParsedAndChecked) {
    const std::vector<std::string_view> good{"--headless", "--config", "a.cfg", "--save-config=b.cfg",
                                             "--remote-control", "c.cfg", "--rc-tick-ms", "250"};
    const ParsedCommandLine ok = ParseBathyraCommandLine(good);
    ASSERT_EQ(ok.action, CommandLineAction::Run) << ok.error;
    EXPECT_EQ(ok.options.config, "a.cfg");
    EXPECT_EQ(ok.options.saveConfig, "b.cfg");
    EXPECT_EQ(ok.options.remoteControl, "c.cfg");
    EXPECT_EQ(ok.options.rcTickMs, 250u);

    const std::pair<std::vector<std::string_view>, std::string> errors[] = {
        {{"--config"}, "option '--config' requires an argument"},
        {{"--save-config="}, "invalid value '' for --save-config (a file name)"},
        {{"--rc-tick-ms", "100"}, "--rc-tick-ms needs --remote-control"},
        {{"--remote-control", "c.cfg", "--rc-tick-ms", "0"},
         "invalid value '0' for --rc-tick-ms (milliseconds from 1 to 30000)"},
        {{"--remote-control", "c.cfg", "--rc-tick-ms", "30001"},
         "invalid value '30001' for --rc-tick-ms (milliseconds from 1 to 30000)"},
    };
    for (const auto& [args, error] : errors) {
        const ParsedCommandLine r = ParseBathyraCommandLine(args);
        EXPECT_EQ(r.action, CommandLineAction::Error) << error;
        EXPECT_EQ(r.error, error);
    }
}

TEST(HeadlessConfig, AFileIsAppliedOnceTheSounderIsFoundAndTheSetupSavedAtExit) {
    TempDir dir;
    const std::string in = dir.file("in.cfg");
    const std::string out = dir.file("out.cfg");
    test::WriteFileText(in, "Range=5\r\nUnits=1\r\nCom1Loopthru=on\r\nPingInterval=120\r\n");
    const RunResult run = RunBathyra({"--headless", "--simulate", "--fast", "--pings", "1", "--config", in.c_str(),
                               "--save-config", out.c_str()});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    const std::string saved = test::ReadFileText(out);
    EXPECT_EQ(ValueIn(saved, "Range"), "5");
    EXPECT_EQ(ValueIn(saved, "Units"), "1");
    EXPECT_EQ(ValueIn(saved, "SoundSpeed"), "4921");  // the sounder's 1500 m/s, now in feet
    EXPECT_EQ(ValueIn(saved, "Com1Loopthru"), "on");
    EXPECT_EQ(ValueIn(saved, "PingInterval"), "120");
}

TEST(HeadlessConfig, ASavedSetupLoadedAndSavedAgainIsTheSameFile) {
    TempDir dir;
    const std::string first = dir.file("first.cfg");
    const std::string second = dir.file("second.cfg");
    ASSERT_EQ(RunBathyra({"--headless", "--simulate", "--fast", "--pings", "2", "--save-config", first.c_str()}).status,
              kExitOk);
    ASSERT_EQ(RunBathyra({"--headless", "--simulate", "--fast", "--pings", "2", "--sim-seed", "9", "--config",
                   first.c_str(), "--save-config", second.c_str()})
                  .status,
              kExitOk);
    EXPECT_EQ(test::ReadFileText(second), test::ReadFileText(first));
}

TEST(HeadlessConfig, FailuresEndTheRunWithStatus1) {
    TempDir dir;
    struct Case {
        std::vector<std::string_view> extra;
        std::string err;
    };
    const std::string missing = dir.file("missing.cfg");
    const std::string badFolder = dir.file("no/such/x.cfg");
    const Case cases[] = {
        {{"--config", missing.c_str()}, "bathyra: Error opening configuration file!\n"},
        {{"--remote-control", missing.c_str()}, "bathyra: Error opening configuration file!\n"},
        {{"--save-config", badFolder.c_str()}, "bathyra: Error opening configuration file!\n"},
        {{"--sim-firmware", "3.90", "--save-config", "x.cfg"},
         "bathyra: Warning: The version of firmware detected in the Echosounder is unsupport by this application.  "
         "Please upgrade the firmware to Q71-50500 V4.00 or higher.\n"
         "bathyra: x.cfg: the sounder's parameters are not valid; configuration files cannot be used\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> args{"--headless", "--simulate", "--fast", "--pings", "3"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult run = RunBathyra(args);
        EXPECT_EQ(run.status, 1) << c.err;
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_FALSE(std::filesystem::exists("x.cfg"));
}

// Another program rewrites the watched file while the mode runs: the sounder
// follows within one check period (six ticks).
TEST(HeadlessConfig, RemoteControlReappliesTheWatchedFileWhenItChanges) {
    TempDir dir;
    const std::string watched = dir.file("watched.cfg");
    const std::string out = dir.file("out.cfg");
    test::WriteFileText(watched, "Range=3\n");
    int calls = 0;
    bool rewritten = false;
    const RunResult run = RunBathyra({"--headless", "--simulate", "--fast", "--pings", "400", "--remote-control",
                               watched.c_str(), "--rc-tick-ms", "50", "--save-config", out.c_str()},
                              [&] {
                                  if (++calls == 200) {
                                      test::WriteFileText(watched, "Range=7\nTVG=3\n");
                                      std::filesystem::last_write_time(
                                          watched, std::filesystem::file_time_type::clock::now() +
                                                       std::chrono::seconds(5));
                                      rewritten = true;
                                  }
                                  return false;
                              });
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    const std::string saved = test::ReadFileText(out);
    EXPECT_EQ(ValueIn(saved, "Range"), "7");
    EXPECT_EQ(ValueIn(saved, "TVG"), "3");
}

}  // namespace
}  // namespace velmora
