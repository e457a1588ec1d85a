#pragma once
// What the commands that read a data set share: messages to stderr with the
// program's prefix, and opening and scanning the data set of a file path.

#include "common/message_reporter.h"
#include "common/vmb_dataset.h"
#include "tools/vmbtool/commands.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace velmora::vmbtool {

class StreamReporter final : public MessageReporter {
public:
    explicit StreamReporter(std::FILE* stream) : m_stream(stream) {}
    void ReportMessage(std::string_view text) override;

private:
    std::FILE* m_stream;
};

// "vmbtool: <text>" on `err`.
void PrintMessage(std::FILE* err, std::string_view text);

// The reader wants a path with a folder; a bare name is in the current folder.
std::string PathWithFolder(const std::string& path);

// Opens and scans the data set of `path`; false after the reader has reported why.
bool OpenAndScan(VmbDataSetReader& reader, const std::string& path);

}  // namespace velmora::vmbtool
