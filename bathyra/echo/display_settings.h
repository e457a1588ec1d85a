#pragma once
// The display settings the echogram is drawn with: the display mode, the
// echogram and palette switches, the depth overlays and the items of the
// event annotation. The view keeps one instance; the display dialogs, the
// profile and the command line set it.

#include <cstdint>

namespace velmora {

// Display modes. 99 is the palette test.
namespace display_mode {
inline constexpr int kNone = 0;
inline constexpr int kHfOnly = 1;
inline constexpr int kLfOnly = 2;
inline constexpr int kOverlayed = 3;
inline constexpr int kStacked = 4;
inline constexpr int kScopeHf = 5;
inline constexpr int kScopeLf = 6;
inline constexpr int kScopeDual = 7;
inline constexpr int kHfCarrier = 8;
inline constexpr int kLfCarrier = 9;
inline constexpr int kPaletteTest = 99;
}  // namespace display_mode

inline constexpr int kDefaultDisplayMode = display_mode::kOverlayed;
inline constexpr int kMaxContrast = 6;

// True for 0 to 9 and 99.
bool IsKnownDisplayMode(int mode);
// Scope HF, Scope LF and Scope Dual draw a trace instead of echogram columns.
bool IsScopeMode(int mode);
// None and the two carrier modes leave the display untouched by pings.
bool DrawsNothing(int mode);
// Stacked and Scope Dual split the picture into an HF upper and an LF lower half.
bool IsSplitMode(int mode);

// Which items the annotation of an event shows (codes other than 2 and 5).
struct AnnotationItems {
    bool sourceCode = true;
    bool eventNumber = true;
    bool time = true;
    bool hfDepth = true;
    bool lfDepth = true;
    bool heave = false;
    bool position = false;
    bool operator==(const AnnotationItems&) const = default;
};

struct DisplaySettings {
    int mode = kDefaultDisplayMode;
    // While the palette test (99) runs: the mode it stands in for, which is
    // what the profile keeps.
    int paletteTestMode = kDefaultDisplayMode;
    bool scroll = false;
    int contrast = 0;  // 0 to 6
    bool echogramOn = true;
    bool colour = false;
    bool reverseVideo = false;
    bool heaveOverlay = false;
    bool correctedOverlay = false;
    bool uncorrectedOverlay = false;
    bool embeddedGridText = false;
    AnnotationItems annotation;
    bool operator==(const DisplaySettings&) const = default;
};

// Contrast limited to 0 to 6.
int ClampContrast(int contrast);

}  // namespace velmora
