#pragma once
// The two items the data link serves and their names: "Depths" (HF and LF
// depth of the last ping) and "Heave" (its heave in working units), each 16
// little-endian bytes. Bytes the items leave undefined are 0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velmora {

inline constexpr std::string_view kDataLinkService = "VMR740EXE";
inline constexpr std::string_view kDataLinkTopic = "HypackData";
inline constexpr std::string_view kDepthsItem = "Depths";
inline constexpr std::string_view kHeaveItem = "Heave";
inline constexpr std::size_t kDataLinkItemSize = 16;

using DataLinkItem = std::array<std::uint8_t, kDataLinkItemSize>;

// The per-ping values the view keeps for the link: 0 until the first ping.
struct DataLinkValues {
    float hfDepth = 0.0f;  // working units; 0 when the ping had no HF channel
    float lfDepth = 0.0f;  // working units; 0 when the ping had no LF channel
    float heave = 0.0f;    // hundredths of a working unit, as the record holds it
};

// HF depth (float, 0), LF depth (float, 4), a 32-bit 0 (8), zeros (12..15).
DataLinkItem EncodeDepthsItem(const DataLinkValues& values);
// Heave / 100 in working units (float, 0), a 32-bit 0 (4), zeros (8..15).
DataLinkItem EncodeHeaveItem(const DataLinkValues& values);

// A client's reading of the items (the support tool's): the two depths, the
// heave in working units. Only the first 16 bytes are looked at; none when
// fewer came.
struct DecodedDepths {
    float hfDepth = 0.0f;
    float lfDepth = 0.0f;
};
std::optional<DecodedDepths> DecodeDepthsItem(std::span<const std::uint8_t> item);
std::optional<float> DecodeHeaveItem(std::span<const std::uint8_t> item);

}  // namespace velmora
