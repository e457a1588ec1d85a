#pragma once
// Cutting a reply line into fields by fixed columns. Columns count from the
// '$' of the line; a field is the text of its width at its column (shorter
// where the line ends). Nothing here reads past the line.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The substring at `column` of `width` characters, clipped to the line.
std::string_view FieldText(std::string_view line, std::size_t column, std::size_t width);
// Optional blanks and sign, then decimal digits up to the first other
// character; no digits gives 0. Saturates at the 32-bit limits.
std::int32_t ParseDecimalField(std::string_view field);
// The same with hexadecimal digits of either case.
std::int32_t ParseHexField(std::string_view field);
// A decimal number with an optional fraction; 0 when there is none.
double ParseRealField(std::string_view field);
// From the column to the end of the line (empty when the line is shorter).
std::string_view TextFrom(std::string_view line, std::size_t column);

}  // namespace velmora
