#pragma once
// A download's progress on a terminal or a log: "Download N% complete..."
// written again on the same line (CR) whenever the percent changes, and ended
// with a line end at 100. Headless Sernak and Flashor print it on stderr.

#include <cstdint>
#include <cstdio>

namespace velmora {

class ProgressLine {
public:
    explicit ProgressLine(std::FILE* stream) : m_stream(stream) {}
    void Show(std::uint64_t sent, std::uint64_t length);

private:
    std::FILE* m_stream;
    int m_lastPercent = -1;
};

}  // namespace velmora
