#pragma once
// Command line of vmbtool, GNU style: a command, its operands, and long
// options anywhere after the program name ("--from 5" or "--from=5"; "--"
// ends the options).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::vmbtool {

enum class Command { None, Info, Dump, Verify, ExportRecords };

struct ToolOptions {
    Command command = Command::None;
    std::vector<std::string> operands;  // after the command: the VMB file, then OUTDIR for export-records
    bool help = false;
    bool version = false;
    bool json = false;
    std::optional<int> from;
    std::optional<int> count;
};

struct ParsedOptions {
    ToolOptions options;
    std::string error;  // empty when the command line is usable

    bool ok() const { return error.empty(); }
};

// `args` excludes the program name. --help and --version win over any error
// in the rest of the line.
ParsedOptions ParseToolOptions(std::span<const std::string> args);

std::string_view UsageText();
std::string VersionText();

}  // namespace velmora::vmbtool
