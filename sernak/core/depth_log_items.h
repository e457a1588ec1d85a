#pragma once
// The configurable depth-log string of sentence 30 as the items of
// "Depth Log String Formatting": the two format words and the preamble of a
// record in, and back into the desired record on OK (format 1, every one of
// the 32 bits, so the hidden items pass through unchanged).

#include "common/depth_string_items.h"
#include "serial/sounder_setup.h"

namespace velmora {

// The preamble the dialog accepts: 16 bytes (the reply's field width).
inline constexpr std::size_t kDepthLogPreambleBytes = 16;

DepthStringItems DepthLogItems(const SounderSetup& setup);
void StoreDepthLogItems(const DepthStringItems& items, SounderSetup& desired);

}  // namespace velmora
