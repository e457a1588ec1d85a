#pragma once
// `bathyra --headless ...` run in this process on the built-in simulator, what
// it wrote to standard output and standard error captured. Header only: the
// test links Bathyra's headless front end itself.

#include "bathyra/app/headless_run.h"
#include "bathyra/app/simulated_bus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::test {

struct HeadlessRunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Everything in `file` from its start.
inline std::string ReadWholeFile(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
    return text;
}

// `interrupted`, when given, is asked between messages and timer ticks;
// true ends the run in order, as a signal does.
inline HeadlessRunResult RunBathyraHeadless(const std::vector<std::string>& args,
                                            std::function<bool()> interrupted = {}) {
    const ParsedCommandLine parsed = ParseBathyraCommandLine(std::vector<std::string_view>(args.begin(), args.end()));
    EXPECT_EQ(parsed.action, CommandLineAction::Run) << parsed.error;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    HeadlessIo io;
    io.out = out;
    io.err = err;
    io.interrupted = std::move(interrupted);
    HeadlessRunResult run;
    run.status = RunHeadless(parsed.options, MakeSimulatedBus, io);
    run.out = ReadWholeFile(out);
    run.err = ReadWholeFile(err);
    std::fclose(out);
    std::fclose(err);
    return run;
}

}  // namespace velmora::test
