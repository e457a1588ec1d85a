/*
 * Prefixes messages with the program name, and opens then scans a data set after giving a bare
 * file name the current folder.
 */
#include "tools/vmbtool/tool_context.h"

namespace velmora::vmbtool {

void PrintMessage(std::FILE* err, std::string_view text) {
    std::fprintf(err, "vmbtool: %.*s\n", static_cast<int>(text.size()), text.data());
}

void StreamReporter::ReportMessage(std::string_view text) { PrintMessage(m_stream, text); }

std::string PathWithFolder(const std::string& path) {
    // Any slash counts as a folder: "a.vmb" becomes "./a.vmb", "d/a.vmb" stays.
    return path.find('/') == std::string::npos ? "./" + path : path;
}

bool OpenAndScan(VmbDataSetReader& reader, const std::string& path) {
    const std::string full = PathWithFolder(path);
    return reader.OpenDataSet(full) && reader.ScanDataSet();
}

}  // namespace velmora::vmbtool
