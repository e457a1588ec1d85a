#pragma once
// The rows of the "740 Echosounder Identification" box, label and value, as
// the sounder's identification block gives them. The headless run prints the
// same rows.

#include "bathyra/core/sounder.h"

#include <array>
#include <string>
#include <string_view>

namespace velmora {

struct IdentificationRow {
    std::string_view label;
    std::string value;
};

inline constexpr std::size_t kIdentificationRows = 13;

std::array<IdentificationRow, kIdentificationRows> IdentificationRows(const CSounder& sounder);

}  // namespace velmora
