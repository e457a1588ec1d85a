#pragma once
// Programs of the build run as child processes with their output in pipes:
// one run to its end within a bound, or one kept running (soundersim) and
// killed by its pid when the test ends.

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velmora::test {

struct ProgramRun {
    std::optional<int> status;  // nullopt: it did not end within the bound and was killed
    std::string out;
    std::string err;
};

ProgramRun RunToEnd(const std::vector<std::string>& argv, std::chrono::milliseconds bound);

class BackgroundProgram {
public:
    explicit BackgroundProgram(const std::vector<std::string>& argv);
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;
    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

// Waits (bounded) until `path` exists.
bool WaitForPath(const std::string& path, std::chrono::milliseconds bound);

}  // namespace velmora::test
