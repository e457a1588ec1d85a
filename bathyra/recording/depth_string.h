#pragma once
// The depth string: one text line per ping for the ASCII line files, built
// from the chosen items (DepthStringItems) and the ping record, e.g.
//
//     $PVMR99,02589,234520.695,HF,00024.65*6b<CR><LF>
//
// Fields end in commas; the last comma is removed, the checksum "*hh" (when
// chosen) follows the last field, and CR LF end the line. Building writes into
// a fixed buffer and never allocates.

#include "common/depth_string_items.h"
#include "common/ping_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora {

// The sounder's date settings (parameter block B).
struct SounderDate {
    bool julian = false;       // the date is shown as day of year
    std::uint32_t day = 1;     // day of month, or day of year when Julian
    std::uint32_t month = 1;
    std::uint32_t year = 2000;
};

// The longest preamble text written; a longer one is cut.
inline constexpr std::size_t kMaxPreambleLength = 255;
// Room for the longest string any record can give (every item, the longest
// preamble, depths of any float value), its checksum and CR LF.
inline constexpr std::size_t kDepthLineCapacity = 1024;

struct DepthLine {
    std::array<char, kDepthLineCapacity> chars{};
    std::size_t length = 0;  // CR LF included

    std::string_view View() const { return std::string_view(chars.data(), length); }
};

// XOR of the characters of `text` from `first` on; 0 when `first` is past its end.
std::uint8_t DepthStringChecksum(std::string_view text, std::size_t first);

// Builds the line for one ping. With no item chosen the line is CR LF alone.
void BuildDepthString(const DepthStringItems& items, const PingRecordView& record, const SounderDate& date,
                      DepthLine& line);

}  // namespace velmora
