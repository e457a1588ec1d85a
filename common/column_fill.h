#pragma once
// Which palette entry each of the column's 1600 rows gets for one ping, by
// display mode and the ping's channel layout.

#include "common/ping_record.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

inline constexpr std::size_t kColumnRows = kEnvelopeSamples;

struct ColumnSource {
    int mode = 0;
    bool echogramOn = true;
    ChannelLayout layout = ChannelLayout::Both;
    // The channels' envelopes; in a one-channel ping both are the one channel's.
    std::span<const std::uint8_t, kEnvelopeSamples> hf;
    std::span<const std::uint8_t, kEnvelopeSamples> lf;
};

// Writes row i at rows[i * stride], for i = 0 to 1599:
//   Display EchoGram off, None and any mode not listed: 0;
//   HF Only: HF sample i (0 for an LF-only ping); LF Only likewise;
//   Overlayed: the larger of the two, or the one channel the ping has;
//   Stacked: rows 0-799 HF sample 2i, rows 800-1599 LF sample 2(i - 800),
//            a missing channel's half 0;
//   palette test: (i / 5) mod 256.
void FillColumn(const ColumnSource& source, std::uint8_t* rows, std::size_t stride);

}  // namespace velmora
