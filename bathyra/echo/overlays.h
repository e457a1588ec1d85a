#pragma once
// The depth overlays of one ping: the heave indicator and the heave-corrected
// and uncorrected digitised depths, as single pixels in the ping's column.

#include "common/echo_colours.h"
#include "common/ping_record.h"

#include <array>
#include <cstddef>
#include <optional>

namespace velmora {

enum class OverlayKind { Heave, CorrectedLf, CorrectedHf, UncorrectedLf, UncorrectedHf };

// Colour off / colour on / colour on with Reverse Video.
Rgb OverlayColour(OverlayKind kind, bool colour, bool reverseVideo);

struct OverlayInput {
    int clientHeight = 0;
    int windowStart = 0;
    int windowEnd = 0;
    int mode = 0;  // display mode: Stacked halves the scale, HF Only / LF Only drop a channel
    ChannelLayout layout = ChannelLayout::Both;
    float hfDepth = 0.0f;
    float lfDepth = 0.0f;
    float heave = 0.0f;  // hundredths of a working unit
    bool heaveIndicator = false;
    bool corrected = false;
    bool uncorrected = false;
    bool colour = false;
    bool reverseVideo = false;
};

struct OverlayMark {
    int y = 0;
    Rgb colour = 0;
    OverlayKind kind = OverlayKind::Heave;
};

struct OverlayMarks {
    std::array<OverlayMark, 6> marks{};
    std::size_t count = 0;
};

// The marks in drawing order (heave, corrected LF, corrected HF, uncorrected
// LF, uncorrected HF), each inside the surface (0 < y < clientHeight).
// With span = windowEnd - windowStart and r = clientHeight / span (halved in
// Stacked mode), h = heave / 100:
//   heave:  y = (span / 10 - h) * r; in Stacked mode a second mark at y + H/2;
//   LF:     y = (LF depth - h - windowStart) * r, + H/2 in Stacked mode;
//   HF:     y = (HF depth - h - windowStart) * r;
// uncorrected alike without h. A channel whose depth is 0, that the ping lacks
// or that the mode does not show gets no mark. A window whose end equals its
// start has no scale and gets no marks at all; a depth or heave that gives no
// finite row is skipped.
OverlayMarks ComputeOverlayMarks(const OverlayInput& input);

// Truncates a row toward 0, or nothing when the value is not finite or is
// beyond the int range (converting such a value would be undefined).
std::optional<int> TruncatedRow(float value);

}  // namespace velmora
