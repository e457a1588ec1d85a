// `bathyra --headless` with configuration files: --config, --save-config,
// --remote-control and --rc-tick-ms against the in-process simulator.

#include "bathyra/app/headless_run.h"
#include "bathyra/app/simulated_bus.h"
#include "support/bathyra_headless_run.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::TempDir;

using RunResult = test::HeadlessRunResult;

// The value of `key` in a configuration file as written ("key=value<TAB>...").
std::string ValueIn(const std::string& text, const std::string& key) {
    // Searching for a newline before the key matches it only at the start of a line, never as the
    // tail of a longer key, so a key on the very first line of the text is not found.
    const std::size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return "(missing)";
    // Skip the newline, the key and '=': key "Range" found at 10 gives start 10 + 5 + 2 = 17.
    const std::size_t start = at + key.size() + 2;
    // If no tab follows, find gives npos and substr takes the rest of the text.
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

    // Each pair is an argument list and the exact error it must give: a missing argument, an empty
    // value after "=", --rc-tick-ms without --remote-control, and values just outside 1 to 30000
    // on both sides.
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
    // The configuration is read before the run and the setup is written at its end, so a single
    // ping is enough.
    const RunResult run = test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--pings", "1", "--config", in.c_str(),
                               "--save-config", out.c_str()});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    const std::string saved = test::ReadFileText(out);
    EXPECT_EQ(ValueIn(saved, "Range"), "5");
    EXPECT_EQ(ValueIn(saved, "Units"), "1");
    // Units=1 turns the sounder's 1500 m/s into feet: 1500 × 3.2808 = 4921.3, saved as 4921.
    EXPECT_EQ(ValueIn(saved, "SoundSpeed"), "4921");  // the sounder's 1500 m/s, now in feet
    EXPECT_EQ(ValueIn(saved, "Com1Loopthru"), "on");
    EXPECT_EQ(ValueIn(saved, "PingInterval"), "120");
}

TEST(HeadlessConfig, ASavedSetupLoadedAndSavedAgainIsTheSameFile) {
    TempDir dir;
    const std::string first = dir.file("first.cfg");
    const std::string second = dir.file("second.cfg");
    // The first run saves the simulator's own setup.
    ASSERT_EQ(test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--pings", "2", "--save-config", first.c_str()}).status,
              kExitOk);
    // The second run uses another simulator seed, loads the first file and saves again; the two
    // files must match byte for byte.
    ASSERT_EQ(test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--pings", "2", "--sim-seed", "9", "--config",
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
    // The folder "no/such" is never created, so opening this file for writing fails.
    const std::string badFolder = dir.file("no/such/x.cfg");
    // The last case uses old firmware: the warning comes first, then the refusal that names x.cfg
    // as given on the command line.
    const Case cases[] = {
        {{"--config", missing.c_str()}, "bathyra: Error opening configuration file!\n"},
        {{"--remote-control", missing.c_str()}, "bathyra: Error opening configuration file!\n"},
        {{"--save-config", badFolder.c_str()}, "bathyra: Error opening configuration file!\n"},
        {{"--sim-firmware", "3.90", "--save-config", "x.cfg"},
         "bathyra: Warning: The version of firmware detected in the Echosounder is unsupport by this application.  "
         "Please upgrade the firmware to Q71-50500 V4.00 or higher.\n"
         "bathyra: x.cfg: the sounder's parameters are not valid; configuration files cannot be used\n"},
    };
    // Every case adds its options to the same three-ping base run and expects status 1 with
    // exactly the listed error text.
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--simulate", "--fast", "--pings", "3"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult run = test::RunBathyraHeadless(args);
        EXPECT_EQ(run.status, 1) << c.err;
        EXPECT_EQ(run.err, c.err);
    }
    // x.cfg is a relative name, so this checks the working folder: the refused save must not have
    // created it.
    EXPECT_FALSE(std::filesystem::exists("x.cfg"));
}

// Another program rewrites the watched file while the mode runs: the sounder
// follows within one check period (six ticks).
TEST(HeadlessConfig, RemoteControlReappliesTheWatchedFileWhenItChanges) {
    TempDir dir;
    const std::string watched = dir.file("watched.cfg");
    const std::string out = dir.file("out.cfg");
    test::WriteFileText(watched, "Range=3\n");
    // The run calls the callback repeatedly; on the 200th call it rewrites the watched file.
    int calls = 0;
    bool rewritten = false;
    const RunResult run = test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--pings", "400", "--remote-control",
                               watched.c_str(), "--rc-tick-ms", "50", "--save-config", out.c_str()},
                              [&] {
                                  if (++calls == 200) {
                                      test::WriteFileText(watched, "Range=7\nTVG=3\n");
                                      // The write time is set 5 s ahead so that it differs from
                                      // the first write's time even if both writes fall within the
                                      // same clock tick.
                                      std::filesystem::last_write_time(
                                          watched, std::filesystem::file_time_type::clock::now() +
                                                       std::chrono::seconds(5));
                                      rewritten = true;
                                  }
                                  return false;
                              });
    // The run must have lasted 200 calls, or the rewrite never happened and the checks below would
    // prove nothing.
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    const std::string saved = test::ReadFileText(out);
    // Both values come from the rewritten file, so its Range=7 replaced the first Range=3.
    EXPECT_EQ(ValueIn(saved, "Range"), "7");
    EXPECT_EQ(ValueIn(saved, "TVG"), "3");
}

// --- The recent-depths files of the 3-minute check ---

// "HHMMSS.mmm" of every ping --print-pings reported, in order.
std::vector<std::string> PrintedPingTimes(const std::string& out) {
    std::vector<std::string> times;
    std::size_t at = 0;
    while ((at = out.find("ping ", at)) != std::string::npos) {
        // The time starts 11 characters after the match: "ping " (5), a five-wide ping number (5)
        // and a space (1), as in "ping     1 12:34:56.789".
        const std::string hms = out.substr(at + 11, 12);  // "HH:MM:SS.mmm"
        // Advance past this match before the check below, so a skipped match is not found again.
        at += 5;
        // Matches not followed by a time in the "HH:MM:SS.mmm" shape are skipped.
        if (hms.size() != 12 || hms[2] != ':' || hms[5] != ':') continue;
        // The colons are dropped: "12:34:56.789" becomes "123456.789", the form that recent-depth
        // lines start with.
        times.push_back(hms.substr(0, 2) + hms.substr(3, 2) + hms.substr(6, 6));
    }
    return times;
}

struct RecentFile {
    std::string name;
    std::vector<std::string> times;  // of its lines
};

// The .dat files of a folder in name order, with the time of each line; every
// line checked against the file format.
std::vector<RecentFile> ReadRecentFiles(const std::string& folder) {
    std::vector<RecentFile> files;
    // The directory iterator gives no set order, hence the sort by name at the end.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        RecentFile file{entry.path().filename().string(), {}};
        const std::string text = test::ReadFileText(entry.path().string());
        std::size_t start = 0;
        while (start < text.size()) {
            // Every line must end in CR LF; a trailing fragment without one is reported and
            // reading stops there.
            const std::size_t end = text.find("\r\n", start);
            EXPECT_NE(end, std::string::npos) << file.name << ": a line without CR LF";
            if (end == std::string::npos) break;
            const std::string line = text.substr(start, end - start);
            // Characters 10 to 13 must be ",LF,", right after the 10-character time; ",HF," may
            // come anywhere later in the line.
            EXPECT_EQ(line.substr(10, 4), ",LF,") << line;
            EXPECT_NE(line.find(",HF,"), std::string::npos) << line;
            // The first 10 characters are the "HHMMSS.mmm" time, the same form that
            // PrintedPingTimes gives, so the two lists can be compared directly.
            file.times.push_back(line.substr(0, 10));
            start = end + 2;
        }
        files.push_back(std::move(file));
    }
    std::sort(files.begin(), files.end(), [](const RecentFile& a, const RecentFile& b) { return a.name < b.name; });
    return files;
}

// A watched configuration with "RecentDepths" on and its files going to `folder`.
std::string RecentDepthsConfig(const TempDir& dir, const std::string& folder) {
    const std::string watched = dir.file("watched.cfg");
    // Turns RecentDepths on and sends its files to the given folder through Path.
    test::WriteFileText(watched, "RecentDepths=on\nPath=" + folder + "\n");
    return watched;
}

// Six ticks of 10 s (virtual time) make a one-minute period, so each file
// gets its own minute's name: together they hold every ping since the mode
// started, once and in order.
TEST(HeadlessRecentDepths, EveryPingGoesToAFileThatRollsOverEachPeriod) {
    TempDir dir;
    // The folder must exist before the run; a missing folder is not created, as a later test
    // shows.
    std::filesystem::create_directory(dir.file("recent"));
    const std::string watched = RecentDepthsConfig(dir, dir.file("recent"));
    // With a tick of 10000 ms, six ticks make the one-minute period.
    const RunResult run = test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--pings", "3000", "--print-pings",
                                      "--remote-control", watched.c_str(), "--rc-tick-ms", "10000"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> pings = PrintedPingTimes(run.out);
    ASSERT_EQ(pings.size(), 3000u);

    const std::vector<RecentFile> files = ReadRecentFiles(dir.file("recent"));
    ASSERT_GE(files.size(), 3u);  // 3000 pings of 50 ms: 150 s, two or more rotations
    std::vector<std::string> logged;
    for (const RecentFile& f : files) {
        EXPECT_FALSE(f.times.empty()) << f.name;
        logged.insert(logged.end(), f.times.begin(), f.times.end());
    }
    ASSERT_FALSE(logged.empty());
    // Logging starts only once the sounder runs, so first find the first logged time among the
    // printed ones.
    const auto first = std::find(pings.begin(), pings.end(), logged.front());
    ASSERT_NE(first, pings.end());
    EXPECT_LE(first - pings.begin(), 2);  // the mode starts as soon as the sounder runs
    // From there on, the logged times must equal the printed ones exactly: no gaps, repeats or
    // reordering across files.
    EXPECT_EQ(logged, std::vector<std::string>(first, pings.end()));
}

// Rotations every 6 s fall several to a minute: each opens the minute's file
// afresh, so a file holds the pings of its last period only.
TEST(HeadlessRecentDepths, ARotationInTheSameMinuteStartsThatFileAfresh) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("recent"));
    const std::string watched = RecentDepthsConfig(dir, dir.file("recent"));
    // With 1000 ms ticks a period is 6 s; 1300 pings of 50 ms take 65 s.
    const RunResult run = test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--pings", "1300", "--print-pings",
                                      "--remote-control", watched.c_str(), "--rc-tick-ms", "1000"});
    EXPECT_EQ(run.status, kExitOk);
    const std::vector<std::string> pings = PrintedPingTimes(run.out);
    ASSERT_EQ(pings.size(), 1300u);

    // 65 s of pings: ten rotations, into two or three minutes.
    const std::vector<RecentFile> files = ReadRecentFiles(dir.file("recent"));
    ASSERT_GE(files.size(), 2u);
    ASSERT_LE(files.size(), 3u);
    for (const RecentFile& f : files) {
        ASSERT_FALSE(f.times.empty()) << f.name;
        // One period of 6 s is at most 121 pings of 50 ms.
        EXPECT_LE(f.times.size(), 121u) << f.name;
        // std::search requires the file's times to appear as one unbroken run in the printed list.
        const auto at = std::search(pings.begin(), pings.end(), f.times.begin(), f.times.end());
        EXPECT_NE(at, pings.end()) << f.name << ": not a run of consecutive pings";
    }
    // The last file must end with the very last ping of the run.
    EXPECT_EQ(files.back().times.back(), pings.back());
}

// A folder that cannot be written: one message, and the pings go on.
TEST(HeadlessRecentDepths, AnUnwritableFolderIsReportedOnceWhilePingsGoOn) {
    TempDir dir;
    // The folder named "missing" is never created before the run.
    const std::string watched = RecentDepthsConfig(dir, dir.file("missing"));
    const RunResult run = test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--pings", "800", "--print-pings",
                                      "--remote-control", watched.c_str(), "--rc-tick-ms", "1000"});
    EXPECT_EQ(run.status, kExitOk);
    // One message in total, however many periods the run goes through.
    EXPECT_EQ(run.err, "bathyra: Error opening recent depths file\n");
    EXPECT_EQ(PrintedPingTimes(run.out).size(), 800u);
    // The run must not create the folder itself.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

}  // namespace
}  // namespace velmora
