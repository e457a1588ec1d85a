/*
 * Splits one configuration line into a key and a value, compares words with ASCII letter case
 * ignored, and reads a decimal prefix held within the 32-bit range. The parts returned are views
 * into the line passed in, so they are valid only while that text is.
 */
#include "bathyra/core/config_line.h"

#include <cstddef>
#include <limits>

namespace velmora {

namespace {

// Tab is a value delimiter but not a key delimiter, and "=" the reverse: "Range\t5" gives the key
// "Range\t5" and no value.
bool IsKeyDelimiter(char c) { return c == ' ' || c == '=' || c == '\n' || c == '\r'; }
bool IsValueDelimiter(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

ConfigLineParts SplitConfigLine(std::string_view line) {
    ConfigLineParts parts;
    std::size_t i = 0;
    while (i < line.size() && IsKeyDelimiter(line[i])) ++i;
    const std::size_t keyStart = i;
    while (i < line.size() && !IsKeyDelimiter(line[i])) ++i;
    parts.key = line.substr(keyStart, i - keyStart);
    if (parts.key.empty()) return parts;
    // Only one delimiter is consumed here, so "Range==3" gives the value "=3".
    if (i < line.size()) ++i;  // the key's delimiter is used up
    while (i < line.size() && IsValueDelimiter(line[i])) ++i;
    const std::size_t valueStart = i;
    while (i < line.size() && !IsValueDelimiter(line[i])) ++i;
    parts.value = line.substr(valueStart, i - valueStart);
    return parts;
}

bool SameConfigWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

std::int32_t ConfigNumber(std::string_view value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    std::int64_t n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        n = n * 10 + (value[i] - '0');
        // Holding at kMax + 1 lets "-2147483648" negate to exactly kMin, while a positive value
        // that large is cut to kMax below. The product never leaves the 64-bit range.
        if (n > kMax + 1) n = kMax + 1;  // held; keeps the sum from growing
    }
    if (negative) n = -n;
    if (n > kMax) n = kMax;
    if (n < kMin) n = kMin;
    return static_cast<std::int32_t>(n);
}

}  // namespace velmora
