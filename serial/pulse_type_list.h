#pragma once
// A pulse-type name list (sentence 97 for LF, 98 for HF): the index of the
// last name at column 8 (two digits), then names of up to 10 characters at
// columns 11, 22, 33, ... (a name and its comma every 11 characters).

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr int kMaxPulseTypes = 20;

struct PulseTypeList {
    int count = 0;
    std::array<std::string, kMaxPulseTypes> names;

    // The name of a pulse type, or an empty text for an index the list does not hold.
    std::string_view Name(int index) const;
};

// Nullopt when the count is not 1..20, or the line ends before its last name.
std::optional<PulseTypeList> ParsePulseTypeList(std::string_view line);

}  // namespace velmora
