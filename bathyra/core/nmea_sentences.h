#pragma once
// NMEA 0183 depth sentences: SDDBT (depth below the transducer in feet,
// metres and fathoms) and SDDPT (depth in metres and the transducer offset),
// each "$...*hh" with CR LF, the checksum being the XOR of every character
// between "$" and "*". Formatted into caller buffers, in the C locale whatever
// the program's locale is, without allocating.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora {

// The longest sentence NMEA 0183 allows, "$" to LF included.
inline constexpr std::size_t kMaxNmeaSentence = 82;

// Metres in one working unit: 0 metres, 1 feet, any other value fathoms.
double MetresPerUnit(unsigned units);

std::uint8_t NmeaChecksum(std::string_view body);

// "$SDDBT,f.f,f,m.mm,M,F.F,F*hh\r\n" from a depth in working units; the
// length written, 0 when it does not fit `out`.
std::size_t FormatDbt(std::span<char> out, double depth, unsigned units);
// "$SDDPT,m.mm,o.oo*hh\r\n": depth below the transducer and the transducer's
// offset (its draft: positive, from the transducer to the waterline), both in
// metres, from working units.
std::size_t FormatDpt(std::span<char> out, double depth, double draft, unsigned units);

}  // namespace velmora
