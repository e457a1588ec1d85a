/*
 * Turns the arguments into options and runs the chosen command, returning its exit status; help
 * and version print to standard output and end the run first, and any usage error prints the
 * parser's message and a hint to standard error.
 */
#include "tools/vmbtool/commands.h"
#include "tools/vmbtool/tool_context.h"

namespace velmora::vmbtool {

int RunTool(std::span<const std::string> args, const Streams& streams) {
    const ParsedOptions parsed = ParseToolOptions(args);
    if (parsed.options.help) {
        std::fputs(std::string(UsageText()).c_str(), streams.out);
        return kExitOk;
    }
    if (parsed.options.version) {
        std::fputs(std::string(VersionText()).c_str(), streams.out);
        return kExitOk;
    }
    if (!parsed.ok()) {
        PrintMessage(streams.err, parsed.error);
        std::fputs("Try 'vmbtool --help' for more information.\n", streams.err);
        return kExitUsage;
    }
    switch (parsed.options.command) {
    case Command::Info: return RunInfo(parsed.options, streams);
    case Command::Dump: return RunDump(parsed.options, streams);
    case Command::Verify: return RunVerify(parsed.options, streams);
    case Command::ExportRecords: return RunExportRecords(parsed.options, streams);
    case Command::None: break;
    }
    // Not reached in practice, since the parser reports a missing command as an error and that
    // returns above.
    return kExitUsage;
}

}  // namespace velmora::vmbtool
