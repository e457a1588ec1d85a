#pragma once
// The 3200-byte card image at the start of every SEG-Y file: 40 cards of 80
// characters, converted to EBCDIC through the table the line files have
// always used (code page 037 with a few characters mapped differently).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::size_t kSegYCardCount = 40;
inline constexpr std::size_t kSegYCardWidth = 80;
inline constexpr std::size_t kSegYCardImageSize = kSegYCardCount * kSegYCardWidth;  // 3200
// Card 4 carries the first 6 characters of the unit serial number at columns 59 to 64.
inline constexpr std::size_t kSegYSerialColumn = 58;  // 0-based
inline constexpr std::size_t kSegYSerialLength = 6;

// The EBCDIC code of a character. Characters of 128 and above are not in the
// table; they become an EBCDIC blank.
std::uint8_t ToEbcdic(char c);

// The card image as text, each card padded with blanks to 80 characters.
std::string SegYCardText(std::string_view serialNumber);

// The card image converted to EBCDIC.
void FillCardImage(std::string_view serialNumber, std::span<std::uint8_t, kSegYCardImageSize> out);

}  // namespace velmora
