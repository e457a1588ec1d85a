#pragma once
// Splitting one line of a configuration file into its key and value, and the
// way values are read. The split is deliberately literal, because files
// written by earlier versions and by other programs rely on it:
//
//   key:   skip blanks, "=" signs and line ends; take everything up to the
//          next blank, "=" or line end; that one delimiter is consumed.
//   value: from there skip blanks, tabs and line ends; take everything up to
//          the next blank, tab or line end.
//
// So "Range = 3" has the value "=" (a number reads 0), "Key=\t;note" has the
// value ";note" (ignored by the caller), and a text value stops at its first
// blank. A carriage return counts as a line end in both, so a file with CR LF
// line ends reads exactly like one with LF ends.

#include <cstdint>
#include <string_view>

namespace velmora {

struct ConfigLineParts {
    std::string_view key;    // empty: the line has no key
    std::string_view value;  // empty: the key has no value
};

ConfigLineParts SplitConfigLine(std::string_view line);

// Letter case ignored (ASCII).
bool SameConfigWord(std::string_view a, std::string_view b);

// A decimal integer prefix: an optional sign, then digits up to the first
// other character; no digits give 0. Values beyond the 32-bit range are held
// at its ends.
std::int32_t ConfigNumber(std::string_view value);

}  // namespace velmora
