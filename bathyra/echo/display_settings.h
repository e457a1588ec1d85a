#pragma once
// The display settings the echogram is drawn with: the display mode, the
// echogram and palette switches, the depth overlays and the items of the
// event annotation. The view keeps one instance; the display dialogs, the
// profile and the command line set it.

#include "common/display_modes.h"
#include "common/event_annotation.h"

#include <cstdint>

namespace velmora {

// True for 0 to 9 and 99.
bool IsKnownDisplayMode(int mode);
// Scope HF, Scope LF and Scope Dual draw a trace instead of echogram columns.
bool IsScopeMode(int mode);
// None and the two carrier modes leave the display untouched by pings.
bool DrawsNothing(int mode);
// Stacked and Scope Dual split the picture into an HF upper and an LF lower half.
bool IsSplitMode(int mode);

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

}  // namespace velmora
