/*
 * Prints a range of pings from one data set, as aligned columns under a header or as one JSON
 * object per line. It reports failure if any ping in the range was damaged.
 */
#include "tools/vmbtool/commands.h"
#include "tools/vmbtool/ping_text.h"
#include "tools/vmbtool/tool_context.h"

namespace velmora::vmbtool {

int RunDump(const ToolOptions& options, const Streams& streams) {
    StreamReporter reporter(streams.err);
    VmbDataSetReader reader(reporter);
    if (!OpenAndScan(reader, options.operands[0])) return kExitFailure;
    const int from = options.from.value_or(0);
    // A from past the end gives zero pings, never a negative count. With 300 pings, from 5 and
    // count 10 give 10, and from 400 gives 0.
    const int available = from < reader.TotalPings() ? reader.TotalPings() - from : 0;
    const int count = options.count ? std::min(*options.count, available) : available;
    if (!options.json) std::fprintf(streams.out, "%s\n", std::string(PingColumnsHeader()).c_str());
    std::string line;
    int damaged = 0;
    // One line string is reused for every ping, since each formatter clears it before writing.
    const bool read = reader.ReadPingRange(from, count, [&](const VmbPing& ping) {
        const std::string& fileName = reader.Files()[static_cast<std::size_t>(ping.fileIndex)].name;
        if (options.json) {
            FormatPingJson(ping, fileName, line);
        } else {
            FormatPingColumns(ping, fileName, line);
        }
        line += '\n';
        std::fputs(line.c_str(), streams.out);
        if (!ping.ok()) ++damaged;
    });
    if (!read) return kExitFailure;
    if (damaged > 0) {
        PrintMessage(streams.err, std::to_string(damaged) + " damaged ping(s); run 'vmbtool verify' for details");
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace velmora::vmbtool
