/*
 * Sorts display mode numbers: which are accepted, which are scope modes, which draw nothing and
 * which split the view in two.
 */
#include "bathyra/echo/display_settings.h"

namespace velmora {

bool IsKnownDisplayMode(int mode) {
    return (mode >= display_mode::kNone && mode <= display_mode::kLfCarrier) || mode == display_mode::kPaletteTest;
}

bool IsScopeMode(int mode) {
    return mode == display_mode::kScopeHf || mode == display_mode::kScopeLf || mode == display_mode::kScopeDual;
}

// The carrier modes draw nothing, just like kNone.
bool DrawsNothing(int mode) {
    return mode == display_mode::kNone || mode == display_mode::kHfCarrier || mode == display_mode::kLfCarrier;
}

bool IsSplitMode(int mode) { return mode == display_mode::kStacked || mode == display_mode::kScopeDual; }

}  // namespace velmora
