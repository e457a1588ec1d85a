/*
 * Cuts fixed-column fields out of a reply line and parses them as saturating decimal or hex
 * integers or as decimal reals. Each parser stops at the first character it does not accept, so a
 * trailing comma or text after the number is ignored.
 */
#include "serial/reply_fields.h"

#include <limits>

namespace velmora {

namespace {

int DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    // A letter digit beyond the base, such as 'A' in base 10, gives -1 and ends the number.
    return v < base ? v : -1;
}

std::int32_t ParseInteger(std::string_view f, int base) {
    std::size_t i = 0;
    while (i < f.size() && (f[i] == ' ' || f[i] == '\t')) ++i;
    bool negative = false;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) negative = f[i++] == '-';
    std::int64_t value = 0;
    // kLimit is 2^31, one past INT32_MAX, so a negative result can reach INT32_MIN exactly.
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    for (; i < f.size(); ++i) {
        const int d = DigitValue(f[i], base);
        if (d < 0) break;
        value = value * base + d;
        // Clamping at every step keeps value·base from overflowing int64 on a long run of digits.
        if (value > kLimit) value = kLimit;
    }
    // The largest magnitude gives exactly INT32_MIN: "-99999999999" returns -2147483648.
    if (negative) return static_cast<std::int32_t>(-value);
    // Positive values of 2^31 or more clamp to INT32_MAX; hex "80000000" returns 2147483647.
    return static_cast<std::int32_t>(value >= kLimit ? kLimit - 1 : value);
}

}  // namespace

std::string_view FieldText(std::string_view line, std::size_t column, std::size_t width) {
    // A column at or past the end gives empty text; a width running past the end is clipped by
    // substr.
    if (column >= line.size()) return {};
    return line.substr(column, width);
}

std::int32_t ParseDecimalField(std::string_view field) { return ParseInteger(field, 10); }
std::int32_t ParseHexField(std::string_view field) { return ParseInteger(field, 16); }

double ParseRealField(std::string_view f) {
    std::size_t i = 0;
    while (i < f.size() && f[i] == ' ') ++i;
    bool negative = false;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) negative = f[i++] == '-';
    double value = 0;
    for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i) value = value * 10 + (f[i] - '0');
    if (i < f.size() && f[i] == '.') {
        double scale = 0.1;
        // Each fraction digit is weighted by a shrinking scale: "12.34" gives 12 + 0.3 + 0.04.
        // There is no exponent, so "1e3" reads as 1.
        for (++i; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i, scale /= 10) value += (f[i] - '0') * scale;
    }
    return negative ? -value : value;
}

std::string_view TextFrom(std::string_view line, std::size_t column) {
    return column >= line.size() ? std::string_view{} : line.substr(column);
}

}  // namespace velmora
