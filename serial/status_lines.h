#pragma once
// The six status lines at the top of Sernak's and Flashor's views: each holds
// at most 124 characters, cut on every write and append.

#include <array>
#include <string>
#include <string_view>

namespace velmora {

class StatusLines {
public:
    static constexpr int kCount = 6;
    static constexpr std::size_t kMaxLength = 124;

    // Lines are numbered 1..6; other numbers are ignored.
    void Set(int line, std::string_view text);
    void Append(int line, std::string_view text);
    void Clear();
    const std::string& Line(int line) const;

private:
    std::array<std::string, kCount> m_lines;
    std::string m_none;  // what a line number out of range reads
};

}  // namespace velmora
