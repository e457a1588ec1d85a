#pragma once
// Reads text lines from a descriptor, bounded: a line longer than the limit is
// reported as too long and its rest skipped up to the next line end. Waits
// can be stopped from outside.

#include <atomic>
#include <cstddef>
#include <string>

namespace velmora::sim {

enum class LineStatus { Line, TooLong, Closed, Stopped };

class LineReader {
public:
    static constexpr std::size_t kMaxLine = 4096;

    explicit LineReader(int fd) : m_fd(fd) {}

    // The next line without its line end.
    LineStatus Next(std::string& line, const std::atomic<bool>& stop);

private:
    int m_fd;
    std::string m_pending;
    bool m_skipping = false;
};

// Writes the whole text; false when the peer has gone.
bool WriteText(int fd, const std::string& text);

}  // namespace velmora::sim
