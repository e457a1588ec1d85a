/*
 * Limits a contrast to 0 to kMaxContrast; for example, -2 gives 0 and 9 gives 6.
 */
#include "common/display_modes.h"

#include <algorithm>

namespace velmora {

int ClampContrast(int contrast) { return std::clamp(contrast, 0, kMaxContrast); }

}  // namespace velmora
