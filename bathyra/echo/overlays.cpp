/*
 * Turns one ping's depths and heave into single-pixel marks for its column, coloured by the Colour
 * and Reverse Video switches. Rows are computed in float and go through TruncatedRow, so no
 * out-of-range conversion happens. A MarkList then drops rows outside the surface.
 */
#include "bathyra/echo/overlays.h"

#include "bathyra/echo/display_settings.h"

namespace velmora {

Rgb OverlayColour(OverlayKind kind, bool colour, bool reverseVideo) {
    switch (kind) {
        case OverlayKind::Heave:
            return colour ? MakeRgb(166, 202, 240) : MakeRgb(255, 0, 255);
        case OverlayKind::CorrectedLf:
            return !colour ? MakeRgb(0, 255, 0) : reverseVideo ? MakeRgb(255, 255, 255) : MakeRgb(0, 0, 0);
        case OverlayKind::CorrectedHf:
            return !colour ? MakeRgb(255, 0, 0) : reverseVideo ? MakeRgb(255, 251, 240) : MakeRgb(160, 160, 164);
        case OverlayKind::UncorrectedLf:
            return !colour ? MakeRgb(0, 128, 128) : reverseVideo ? MakeRgb(255, 255, 255) : MakeRgb(0, 0, 0);
        case OverlayKind::UncorrectedHf:
            return !colour ? MakeRgb(128, 0, 0) : reverseVideo ? MakeRgb(255, 251, 240) : MakeRgb(160, 160, 164);
    }
    return echo_colour::kBlack;
}

std::optional<int> TruncatedRow(float value) {
    // Written so that NaN fails the test.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

namespace {

class MarkList {
public:
    MarkList(OverlayMarks& marks, const OverlayInput& input) : m_marks(marks), m_input(input) {}

    void Add(int y, OverlayKind kind) {
        // Rows at 0 or at clientHeight and beyond are dropped. At most six marks arise: two heave
        // marks in Stacked mode, plus one LF and one HF mark for each depth overlay.
        if (y > 0 && y < m_input.clientHeight && m_marks.count < m_marks.marks.size()) {
            m_marks.marks[m_marks.count++] = {y, OverlayColour(kind, m_input.colour, m_input.reverseVideo), kind};
        }
    }

private:
    OverlayMarks& m_marks;
    const OverlayInput& m_input;
};

}  // namespace

OverlayMarks ComputeOverlayMarks(const OverlayInput& in) {
    OverlayMarks marks;
    const int span = in.windowEnd - in.windowStart;
    if (span == 0 || in.clientHeight <= 0) {
        return marks;
    }
    const bool stacked = in.mode == display_mode::kStacked;
    const int halfHeight = in.clientHeight / 2;
    // For example, at height 600 with a window of 0 to 100, r is 6, or 3 in Stacked mode. With
    // heave 250, h is 2.5, and the unstacked heave row is (100 / 10 - 2.5) * 6 = 45. span / 10 is
    // integer division.
    float r = static_cast<float>(in.clientHeight) / static_cast<float>(span);
    if (stacked) {
        r = r / 2.0f;
    }
    const float h = in.heave / 100.0f;
    const float start = static_cast<float>(in.windowStart);
    MarkList list(marks, in);

    if (in.heaveIndicator) {
        const auto y = TruncatedRow((static_cast<float>(span / 10) - h) * r);
        // Rows at or below the bottom stay off the surface (and the second
        // mark is then below it too, without an overflowing sum).
        if (y && *y > 0 && *y < in.clientHeight) {
            list.Add(*y, OverlayKind::Heave);
            if (stacked) {
                list.Add(*y + halfHeight, OverlayKind::Heave);
            }
        }
    }

    const bool showLf = in.layout != ChannelLayout::HfOnly && in.mode != display_mode::kHfOnly && in.lfDepth != 0.0f;
    const bool showHf = in.layout != ChannelLayout::LfOnly && in.mode != display_mode::kLfOnly && in.hfDepth != 0.0f;
    auto depthMarks = [&](float correction, OverlayKind lfKind, OverlayKind hfKind) {
        if (showLf) {
            const auto y = TruncatedRow((in.lfDepth - correction - start) * r);
            if (y && *y > 0 && *y < in.clientHeight) {
                // The range is checked before the half height is added, so the sum cannot
                // overflow. In Stacked mode, LF 50 with h 2.5 gives (50 - 2.5) * 3 = 142, which
                // moves to 442 in the lower half.
                list.Add(stacked ? *y + halfHeight : *y, lfKind);
            }
        }
        if (showHf) {
            const auto y = TruncatedRow((in.hfDepth - correction - start) * r);
            // HF rows are range-checked only by MarkList::Add.
            if (y) {
                list.Add(*y, hfKind);
            }
        }
    };
    if (in.corrected) {
        depthMarks(h, OverlayKind::CorrectedLf, OverlayKind::CorrectedHf);
    }
    if (in.uncorrected) {
        depthMarks(0.0f, OverlayKind::UncorrectedLf, OverlayKind::UncorrectedHf);
    }
    return marks;
}

}  // namespace velmora
