/*
 * Fills one display column of palette indexes from a ping's envelopes. FillColumn picks a fill by
 * display mode and by which channels the ping's layout carries. Every helper writes through a
 * stride, so the caller can pass one column of a row-major image.
 */
#include "common/column_fill.h"

#include "common/display_modes.h"

#include <algorithm>

namespace velmora {

namespace {

void FillZero(std::uint8_t* rows, std::size_t stride, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
        // Row i lives at rows[i * stride], so with stride equal to the image width this walks down
        // one column.
        rows[i * stride] = 0;
    }
}

void FillCopy(std::uint8_t* rows, std::size_t stride, std::span<const std::uint8_t, kEnvelopeSamples> samples) {
    for (std::size_t i = 0; i < kColumnRows; ++i) {
        rows[i * stride] = samples[i];
    }
}

void FillMax(std::uint8_t* rows, std::size_t stride, std::span<const std::uint8_t, kEnvelopeSamples> a,
             std::span<const std::uint8_t, kEnvelopeSamples> b) {
    for (std::size_t i = 0; i < kColumnRows; ++i) {
        rows[i * stride] = std::max(a[i], b[i]);
    }
}

// Every other sample of a channel into one half of the column.
void FillHalf(std::uint8_t* rows, std::size_t stride, std::size_t first,
              std::span<const std::uint8_t, kEnvelopeSamples> samples) {
    // With 1600 rows, the half's 800 rows take samples 0, 2, ..., 1598, which shows the channel at
    // half resolution.
    constexpr std::size_t kHalf = kColumnRows / 2;
    for (std::size_t i = 0; i < kHalf; ++i) {
        rows[(first + i) * stride] = samples[2 * i];
    }
}

}  // namespace

void FillColumn(const ColumnSource& source, std::uint8_t* rows, std::size_t stride) {
    constexpr std::size_t kHalf = kColumnRows / 2;
    // Any layout other than LfOnly and HfOnly counts as carrying both channels.
    const bool hasHf = source.layout != ChannelLayout::LfOnly;
    const bool hasLf = source.layout != ChannelLayout::HfOnly;
    // An echogram that is off blanks the column whatever the mode.
    if (!source.echogramOn) {
        FillZero(rows, stride, 0, kColumnRows);
        return;
    }
    switch (source.mode) {
        case display_mode::kHfOnly:
            hasHf ? FillCopy(rows, stride, source.hf) : FillZero(rows, stride, 0, kColumnRows);
            return;
        case display_mode::kLfOnly:
            hasLf ? FillCopy(rows, stride, source.lf) : FillZero(rows, stride, 0, kColumnRows);
            return;
        case display_mode::kOverlayed:
            if (hasHf && hasLf) {
                FillMax(rows, stride, source.hf, source.lf);
            } else {
                // With one channel, Overlayed copies that channel instead of taking a maximum.
                FillCopy(rows, stride, hasHf ? source.hf : source.lf);
            }
            return;
        case display_mode::kStacked:
            hasHf ? FillHalf(rows, stride, 0, source.hf) : FillZero(rows, stride, 0, kHalf);
            hasLf ? FillHalf(rows, stride, kHalf, source.lf) : FillZero(rows, stride, kHalf, kColumnRows);
            return;
        case display_mode::kPaletteTest:
            for (std::size_t i = 0; i < kColumnRows; ++i) {
                // Example: rows 0-4 get 0 and rows 5-9 get 1. Row 1280 wraps back to 0, so rows
                // 1280-1599 repeat the first entries.
                rows[i * stride] = static_cast<std::uint8_t>((i / 5) % 256);
            }
            return;
        default:
            FillZero(rows, stride, 0, kColumnRows);
            return;
    }
}

}  // namespace velmora
