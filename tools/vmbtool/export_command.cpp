/*
 * Writes the record bytes of each undamaged ping to its own file in the folder named by the second
 * operand. Damaged pings are reported and counted as skipped. After the first write error, the
 * writeFailed flag makes the visitor return early for every remaining ping. The count of written
 * files is printed, and any skipped ping makes the exit status 1.
 */
#include "common/buffered_file.h"
#include "common/ping_record.h"
#include "tools/vmbtool/commands.h"
#include "tools/vmbtool/tool_context.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace velmora::vmbtool {

namespace {

// "000017_r01234.bin": data-set number and record number.
std::string RecordFileName(int dataSetNumber, std::uint16_t recordNumber) {
    // Forty bytes hold the widest int plus a five-digit record number and the fixed text, so
    // snprintf does not truncate here.
    char name[40] = {};
    std::snprintf(name, sizeof name, "%06d_r%05u.bin", dataSetNumber, static_cast<unsigned>(recordNumber));
    return name;
}

bool MakeFolder(const std::string& folder, std::FILE* err) {
    struct stat status {};
    // An existing folder is reused and an existing non-folder is an error. Only a missing path is
    // created, and mkdir makes a single level, so a missing parent fails with its errno text.
    if (::stat(folder.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return true;
        PrintMessage(err, folder + " is not a folder");
        return false;
    }
    if (::mkdir(folder.c_str(), 0777) != 0) {
        PrintMessage(err, "cannot make " + folder + ": " + std::string(std::strerror(errno)));
        return false;
    }
    return true;
}

}  // namespace

int RunExportRecords(const ToolOptions& options, const Streams& streams) {
    StreamReporter reporter(streams.err);
    VmbDataSetReader reader(reporter);
    if (!OpenAndScan(reader, options.operands[0])) return kExitFailure;
    const std::string& folder = options.operands[1];
    if (!MakeFolder(folder, streams.err)) return kExitFailure;
    int written = 0;
    int skipped = 0;
    bool writeFailed = false;
    const bool read = reader.ReadPingRange(0, reader.TotalPings(), [&](const VmbPing& ping) {
        if (writeFailed) return;
        const std::string& fileName = reader.Files()[static_cast<std::size_t>(ping.fileIndex)].name;
        if (!ping.ok()) {
            PrintMessage(streams.err, fileName + " entry " + std::to_string(ping.entry) + ": ping " +
                                          std::to_string(ping.dataSetNumber) +
                                          " not exported: " + VmbPingStatusText(ping.status));
            ++skipped;
            return;
        }
        const std::string path = JoinVmbPath(folder, RecordFileName(ping.dataSetNumber,
                                                                    PingRecordView(ping.record).RecordNumber()));
        BufferedFile file;
        FileError e = file.Open(path, FileMode::CreateReadWrite);
        if (!e) e = file.Write(ping.record.data(), ping.record.size());
        // Close runs even after a failed open or write, and its error counts only if nothing
        // failed earlier, so the first error is the one printed.
        if (const FileError closed = file.Close(); !e) e = closed;
        if (e) {
            PrintMessage(streams.err, path + ": " + std::string(e.text()));
            writeFailed = true;
            return;
        }
        ++written;
    });
    if (!read || writeFailed) return kExitFailure;
    PrintMessage(streams.err, std::to_string(written) + " record(s) written to " + folder);
    // The written count is printed before the skipped check, so a partial export still reports how
    // many files it made.
    return skipped > 0 ? kExitFailure : kExitOk;
}

}  // namespace velmora::vmbtool
