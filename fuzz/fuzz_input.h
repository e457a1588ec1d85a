#pragma once
// Cutting one fuzz input into the pieces a harness needs: little-endian
// lengths and byte runs taken from the front, the rest at the end. Reading
// past the end gives zeros and empty runs, never an error, so every input is
// usable.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace velmora::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_bytes(data, size) {}

    std::uint8_t U8() {
        if (m_bytes.empty()) return 0;
        const std::uint8_t v = m_bytes.front();
        m_bytes = m_bytes.subspan(1);
        return v;
    }
    std::uint16_t U16() {
        const std::uint16_t lo = U8();
        return static_cast<std::uint16_t>(lo | U8() << 8);
    }
    std::uint32_t U32() {
        const std::uint32_t lo = U16();
        return lo | static_cast<std::uint32_t>(U16()) << 16;
    }
    // Up to n bytes from the front.
    std::span<const std::uint8_t> Bytes(std::size_t n) {
        n = std::min(n, m_bytes.size());
        const auto run = m_bytes.first(n);
        m_bytes = m_bytes.subspan(n);
        return run;
    }
    std::span<const std::uint8_t> Rest() {
        const auto run = m_bytes;
        m_bytes = {};
        return run;
    }
    std::size_t Remaining() const { return m_bytes.size(); }

private:
    std::span<const std::uint8_t> m_bytes;
};

inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace velmora::fuzz
