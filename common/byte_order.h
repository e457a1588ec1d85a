/*
 * Converts integers and IEEE floats to and from fixed byte orders by shifting single bytes, so
 * results depend on neither host endianness nor buffer alignment. The signed and float variants
 * reuse the unsigned ones through a cast or bit_cast, and 64-bit values are two 32-bit halves with
 * the low half first. ByteReader layers a bounded cursor with one sticky failure flag over these
 * loads.
 */
#pragma once
// Explicit little- and big-endian access to byte buffers. Every byte layout
// (records, files, wire blocks) is read and written field by field through
// these, never by casting a struct over a buffer.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velmora {

inline std::uint16_t LoadU16LE(const std::uint8_t* p) {
    // Both bytes promote to int before the shift, so shifting by 8 cannot overflow, and the cast
    // keeps the low 16 bits. Example: bytes 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t LoadU32LE(const std::uint8_t* p) {
    // Each byte is widened to 32 bits before shifting, because shifting an int-promoted byte left
    // by 24 could overflow a signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Converting to int16 wraps modulo 2^16, which is defined behaviour since C++20, so 0xFFFF reads
// as -1.
inline std::int16_t LoadI16LE(const std::uint8_t* p) { return static_cast<std::int16_t>(LoadU16LE(p)); }
inline std::int32_t LoadI32LE(const std::uint8_t* p) { return static_cast<std::int32_t>(LoadU32LE(p)); }
// bit_cast keeps all 32 bits unchanged, so signed zero and NaN payloads survive the load.
inline float LoadF32LE(const std::uint8_t* p) { return std::bit_cast<float>(LoadU32LE(p)); }
inline std::uint64_t LoadU64LE(const std::uint8_t* p) {
    // Example: bytes 01 00 00 00 02 00 00 00 give 0x0000000200000001.
    return static_cast<std::uint64_t>(LoadU32LE(p)) | (static_cast<std::uint64_t>(LoadU32LE(p + 4)) << 32);
}
inline double LoadF64LE(const std::uint8_t* p) { return std::bit_cast<double>(LoadU64LE(p)); }

inline std::uint16_t LoadU16BE(const std::uint8_t* p) {
    // Example: bytes 0x12 0x34 give 0x1234, the reverse of LoadU16LE on the same bytes.
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline std::uint32_t LoadU32BE(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}
inline std::int16_t LoadI16BE(const std::uint8_t* p) { return static_cast<std::int16_t>(LoadU16BE(p)); }
inline std::int32_t LoadI32BE(const std::uint8_t* p) { return static_cast<std::int32_t>(LoadU32BE(p)); }
inline float LoadF32BE(const std::uint8_t* p) { return std::bit_cast<float>(LoadU32BE(p)); }

inline void StoreU16LE(std::uint8_t* p, std::uint16_t v) {
    // Each cast keeps the low 8 bits of the shifted value, so no masking is needed.
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void StoreU32LE(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}
inline void StoreI16LE(std::uint8_t* p, std::int16_t v) { StoreU16LE(p, static_cast<std::uint16_t>(v)); }
inline void StoreI32LE(std::uint8_t* p, std::int32_t v) { StoreU32LE(p, static_cast<std::uint32_t>(v)); }
inline void StoreF32LE(std::uint8_t* p, float v) { StoreU32LE(p, std::bit_cast<std::uint32_t>(v)); }
// The value is stored as two little-endian halves with the low half at p, which matches LoadU64LE.
inline void StoreU64LE(std::uint8_t* p, std::uint64_t v) {
    StoreU32LE(p, static_cast<std::uint32_t>(v));
    StoreU32LE(p + 4, static_cast<std::uint32_t>(v >> 32));
}
inline void StoreF64LE(std::uint8_t* p, double v) { StoreU64LE(p, std::bit_cast<std::uint64_t>(v)); }

inline void StoreU16BE(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}
inline void StoreU32BE(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}
inline void StoreI16BE(std::uint8_t* p, std::int16_t v) { StoreU16BE(p, static_cast<std::uint16_t>(v)); }
inline void StoreI32BE(std::uint8_t* p, std::int32_t v) { StoreU32BE(p, static_cast<std::uint32_t>(v)); }
inline void StoreF32BE(std::uint8_t* p, float v) { StoreU32BE(p, std::bit_cast<std::uint32_t>(v)); }

// A bounded reading cursor: every read checks the remaining length first, and a
// read past the end sets the failure flag and yields zero instead of reading on.
class ByteReader {
public:
    // The reader does not own the bytes: the buffer must outlive the reader, and size must not
    // exceed the buffer.
    ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool ok() const { return !m_failed; }
    std::size_t position() const { return m_pos; }
    // This cannot underflow because take advances m_pos only after checking that n fits.
    std::size_t remaining() const { return m_size - m_pos; }
    // Skipping past the end sets the failure flag, just as a read would.
    void skip(std::size_t n) { (void)take(n); }

    std::uint8_t u8() {
        const auto* p = take(1);
        // A zero result is ambiguous, so callers check ok(). Because the flag stays set, one check
        // after a run of reads covers them all.
        return p ? p[0] : 0;
    }
    std::uint16_t u16le() {
        const auto* p = take(2);
        return p ? LoadU16LE(p) : 0;
    }
    std::uint32_t u32le() {
        const auto* p = take(4);
        return p ? LoadU32LE(p) : 0;
    }
    std::int16_t i16le() { return static_cast<std::int16_t>(u16le()); }
    std::int32_t i32le() { return static_cast<std::int32_t>(u32le()); }
    float f32le() { return std::bit_cast<float>(u32le()); }
    std::uint16_t u16be() {
        const auto* p = take(2);
        return p ? LoadU16BE(p) : 0;
    }
    std::uint32_t u32be() {
        const auto* p = take(4);
        return p ? LoadU32BE(p) : 0;
    }
    // Copies n bytes into out; on failure out is zero-filled.
    void bytes(void* out, std::size_t n) {
        const auto* p = take(n);
        if (p) {
            std::memcpy(out, p, n);
        } else {
            std::memset(out, 0, n);
        }
    }

private:
    const std::uint8_t* take(std::size_t n) {
        // The check is written as n > m_size - m_pos so a huge n cannot overflow a sum. Once the
        // flag is set, later reads fail even if they would fit. Example: size 5, after u32le at
        // pos 4, u16le fails and a following u8 also returns 0.
        if (m_failed || n > m_size - m_pos) {
            m_failed = true;
            return nullptr;
        }
        const auto* p = m_data + m_pos;
        m_pos += n;
        return p;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

}  // namespace velmora
