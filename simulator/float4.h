#pragma once
// Four floats that the compiler keeps in one vector register (SSE on x86-64,
// NEON on ARM; lane by lane where there is none), for the per-sample loops of
// the echo and carrier models. These are the GCC and Clang vector extensions:
// arithmetic between vectors and with scalars works lane by lane, comparisons
// give a lane mask (all bits set where true), and `mask ? a : b` chooses by lane.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velmora::sim {

using Float4 [[gnu::vector_size(16)]] = float;
using Int4 [[gnu::vector_size(16)]] = std::int32_t;

inline constexpr std::size_t kFloat4Lanes = 4;
inline constexpr Float4 kLaneIndex{0, 1, 2, 3};

inline Float4 LoadFloat4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void StoreFloat4(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }
inline Float4 Abs(Float4 v) { return std::bit_cast<Float4>(std::bit_cast<Int4>(v) & 0x7FFFFFFF); }
inline Float4 Max(Float4 a, Float4 b) { return a > b ? a : b; }
inline Float4 Min(Float4 a, Float4 b) { return a < b ? a : b; }
// The lanes of `v` where `mask` is set, 0 elsewhere.
inline Float4 Where(Int4 mask, Float4 v) { return std::bit_cast<Float4>(mask & std::bit_cast<Int4>(v)); }

}  // namespace velmora::sim
