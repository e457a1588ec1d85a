#pragma once
// The vmbtool commands. Each writes its results to `out`, messages to `err`,
// and returns the exit status: 0 success, 1 failure or problems found, 2 usage.

#include "tools/vmbtool/tool_options.h"

#include <cstdio>
#include <span>
#include <string>

namespace velmora::vmbtool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Streams {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

// Parses the command line and runs the command it names.
int RunTool(std::span<const std::string> args, const Streams& streams);

int RunInfo(const ToolOptions& options, const Streams& streams);
int RunDump(const ToolOptions& options, const Streams& streams);
int RunVerify(const ToolOptions& options, const Streams& streams);
int RunExportRecords(const ToolOptions& options, const Streams& streams);

}  // namespace velmora::vmbtool
