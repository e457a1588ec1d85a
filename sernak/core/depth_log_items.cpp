/*
 * Converts between the depth log fields of a SounderSetup and DepthStringItems. The format is kept
 * as two 16-bit halves of one 32-bit word, and the preamble text holds at most
 * kDepthLogPreambleBytes.
 */
#include "sernak/core/depth_log_items.h"

#include "common/depth_format_model.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace velmora {

DepthStringItems DepthLogItems(const SounderSetup& setup) {
    // For example MSW 0x0012 and LSW 0x3456 join to 0x00123456; StoreDepthLogItems splits the word
    // back the same way.
    const auto words = (static_cast<std::uint32_t>(setup.DepthLogFormatMSW & 0xFFFF) << 16) |
                       static_cast<std::uint32_t>(setup.DepthLogFormatLSW & 0xFFFF);
    const char* text = setup.PreambleString.data();
    const std::size_t length = strnlen(text, std::min(setup.PreambleString.size(), kDepthLogPreambleBytes));
    return ItemsFromFormatWords(words, std::string_view(text, length));
}

// Storing always sets the depth log flag to 1.
void StoreDepthLogItems(const DepthStringItems& items, SounderSetup& desired) {
    const std::uint32_t words = DepthFormatWords(items);
    desired.DepthLogFlag = 1;
    desired.DepthLogFormatLSW = static_cast<std::int32_t>(words & 0xFFFF);
    desired.DepthLogFormatMSW = static_cast<std::int32_t>(words >> 16);
    // The dialog refuses a longer preamble; cut here too so the record never holds more than goes out.
    const std::string preamble = items.preamble.substr(0, kDepthLogPreambleBytes);
    SetText(desired.PreambleString, preamble.c_str());
}

}  // namespace velmora
