/*
 * Opens and scans one data set and prints a summary to out: line number, log path, coding, and
 * each file with its ping count, first ping and selection mark. It ends with the record and fix
 * number ranges and the ping total.
 */
#include "tools/vmbtool/commands.h"
#include "tools/vmbtool/tool_context.h"

namespace velmora::vmbtool {

int RunInfo(const ToolOptions& options, const Streams& streams) {
    StreamReporter reporter(streams.err);
    VmbDataSetReader reader(reporter);
    if (!OpenAndScan(reader, options.operands[0])) return kExitFailure;
    std::FILE* out = streams.out;
    std::fprintf(out, "data set: %s\n", PathWithFolder(options.operands[0]).c_str());
    std::fprintf(out, "line: %s\n", reader.LineNumberText().c_str());
    std::fprintf(out, "log: %s\n", reader.LogPath().c_str());
    std::fprintf(out, "coding: %s\n", reader.Huffman() ? "Huffman" : "plain");
    std::fprintf(out, "files: %d\n", reader.FileCount());
    int fileIndex = 0;
    for (const VmbDataSetFile& file : reader.Files()) {
        std::fprintf(out, "file %d: %s pings %d first %d%s\n", fileIndex, file.name.c_str(), file.pingCount,
                     file.firstPing, fileIndex == reader.SelectedIndex() ? " (selected)" : "");
        ++fileIndex;
    }
    // With no pings there is no first or last record number to print.
    if (reader.TotalPings() > 0) {
        std::fprintf(out, "record numbers: %u to %u\n", reader.FirstRecordNumber(), reader.LastRecordNumber());
    } else {
        std::fputs("record numbers: none\n", out);
    }
    if (reader.FixNumbersPresent()) {
        std::fprintf(out, "fix numbers: %u to %u\n", reader.FirstFixNumber(), reader.LastFixNumber());
    } else {
        std::fputs("fix numbers: none\n", out);
    }
    std::fprintf(out, "total pings: %d\n", reader.TotalPings());
    // A log size that is not a whole multiple of kVmbLogEntrySize leaves a partial entry. The
    // remainder is that many bytes, and it is only warned about, so the exit status stays 0.
    if (const std::uint64_t tail = reader.LogSize() % kVmbLogEntrySize) {
        PrintMessage(streams.err, "the log ends with " + std::to_string(tail) +
                                      " byte(s) that make no whole entry; they are ignored");
    }
    return kExitOk;
}

}  // namespace velmora::vmbtool
