/*
 * Keeps three byte planes, HF, LF and overlay, each width columns by kEnvelopeSamples rows, with
 * sample r of column c at r * width + c. Allocate sizes them; FillColumn writes one ping's column
 * into all three through the shared column filler; MoveColumn and MoveColumns shift columns along
 * every row. Allocate must therefore come before any column call.
 */
#include "replotra/core/ping_images.h"

#include "common/column_fill.h"
#include "common/display_modes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace velmora {

namespace {

// Zero samples stand in for a channel that a ping lacks.
constexpr std::array<std::uint8_t, kEnvelopeSamples> kSilence{};

}  // namespace

bool PlaneSet::Allocate(int columns) {
    // The old planes are released first, so a failed allocation leaves all three empty and width
    // 0.
    width = 0;
    hf.clear();
    lf.clear();
    overlay.clear();
    hf.shrink_to_fit();
    lf.shrink_to_fit();
    overlay.shrink_to_fit();
    if (columns <= 0) {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(columns) * kEnvelopeSamples;
    try {
        hf.assign(size, 0);
        lf.assign(size, 0);
        overlay.assign(size, 0);
    } catch (const std::bad_alloc&) {
        hf.clear();
        lf.clear();
        overlay.clear();
        return false;
    }
    width = columns;
    return true;
}

void PlaneSet::Clear() {
    std::fill(hf.begin(), hf.end(), 0);
    std::fill(lf.begin(), lf.end(), 0);
    std::fill(overlay.begin(), overlay.end(), 0);
}

void PlaneSet::FillColumn(int c, const std::uint8_t* hfSamples, const std::uint8_t* lfSamples) {
    // The channel planes and the overlay follow the echogram's column rules
    // for HF Only, LF Only and Overlayed; an absent channel is silence.
    ColumnSource source{
        .mode = display_mode::kHfOnly,
        .echogramOn = true,
        .layout = ChannelLayout::Both,
        .hf = std::span<const std::uint8_t, kEnvelopeSamples>(hfSamples ? hfSamples : kSilence.data(),
                                                              kEnvelopeSamples),
        .lf = std::span<const std::uint8_t, kEnvelopeSamples>(lfSamples ? lfSamples : kSilence.data(),
                                                              kEnvelopeSamples),
    };
    // Each plane row is width bytes, so starting at column c and stepping by width walks down that
    // column.
    const auto stride = static_cast<std::size_t>(width);
    source.mode = display_mode::kHfOnly;
    velmora::FillColumn(source, hf.data() + c, stride);
    source.mode = display_mode::kLfOnly;
    velmora::FillColumn(source, lf.data() + c, stride);
    source.mode = display_mode::kOverlayed;
    velmora::FillColumn(source, overlay.data() + c, stride);
}

// Unlike Clear, which writes zeros, this runs the filler on silence in each mode.
void PlaneSet::ClearColumn(int c) { FillColumn(c, nullptr, nullptr); }

// Copies one column in all three planes; to and from must both be below width.
void PlaneSet::MoveColumn(int to, int from) {
    if (to == from) {
        return;
    }
    const auto stride = static_cast<std::size_t>(width);
    for (std::size_t r = 0; r < kEnvelopeSamples; ++r) {
        const std::size_t row = r * stride;
        hf[row + static_cast<std::size_t>(to)] = hf[row + static_cast<std::size_t>(from)];
        lf[row + static_cast<std::size_t>(to)] = lf[row + static_cast<std::size_t>(from)];
        overlay[row + static_cast<std::size_t>(to)] = overlay[row + static_cast<std::size_t>(from)];
    }
}

// memmove handles overlapping ranges within each row, so shifts left and right by less than count
// both come out right; to + count and from + count must not pass width.
void PlaneSet::MoveColumns(int to, int from, int count) {
    if (to == from || count <= 0) {
        return;
    }
    const auto stride = static_cast<std::size_t>(width);
    const auto n = static_cast<std::size_t>(count);
    for (std::size_t r = 0; r < kEnvelopeSamples; ++r) {
        const std::size_t row = r * stride;
        std::memmove(hf.data() + row + to, hf.data() + row + from, n);
        std::memmove(lf.data() + row + to, lf.data() + row + from, n);
        std::memmove(overlay.data() + row + to, overlay.data() + row + from, n);
    }
}

// MakePalette takes reverse video before contrast, unlike this method's order.
void CPingImages::BuildPalette(PlaneSet& set, bool colour, int contrast, bool reverseVideo) {
    set.palette = MakePalette(colour, reverseVideo, contrast);
}

}  // namespace velmora
