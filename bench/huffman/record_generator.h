#pragma once
// Makes realistic two-channel ping records (52 + N + 2 x 1624 bytes) for the
// codec's benchmark and tests: a 52-byte header whose time, record number,
// heave and position change from ping to ping, a short event sub-block, and per
// channel a 24-byte block header and 1600 envelope samples. The envelope has a
// transmit pulse, a noisy near-surface region, a strong bottom echo at a depth
// that wanders from ping to ping, a decaying tail and low noise elsewhere.
// Deterministic for a given seed.

#include "common/byte_order.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velmora::bench {

// splitmix64: small, fast and good enough for test data.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n).
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>((Next() >> 32) * n >> 32); }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t m_state;
};

inline constexpr std::size_t kPingHeaderLength = 52;
inline constexpr std::size_t kChannelBlockLength = 1624;
inline constexpr std::size_t kEnvelopeSamples = 1600;
// Longest record the generator makes: header, an event of up to 24 bytes, two blocks.
inline constexpr std::size_t kMaxGeneratedRecordLength = kPingHeaderLength + 24 + 2 * kChannelBlockLength;

class PingRecordGenerator {
public:
    explicit PingRecordGenerator(std::uint64_t seed = 1) : m_rng(seed) {}

    // Writes the next record to out (at least kMaxGeneratedRecordLength bytes) and
    // returns its length.
    std::size_t Next(std::uint8_t* out) {
        ++m_recordNumber;
        m_milliseconds += 100;  // ten pings a second
        // The bottom wanders: a slow swell plus a random walk, kept inside the window.
        m_depthWalk += (m_rng.Unit() - 0.5) * 0.6;
        m_depthWalk = std::clamp(m_depthWalk, -8.0, 8.0);
        const double depth = 24.0 + 6.0 * std::sin(m_recordNumber * 0.013) + m_depthWalk;
        const double heave = 35.0 * std::sin(m_recordNumber * 0.41);

        // Event sub-block: the event number alone, now and then with a short text.
        std::size_t eventLength = 2;
        std::uint8_t eventSource = 0;
        if (m_recordNumber % 97 == 0) {
            eventSource = 2;
            eventLength = 2 + 12;
        }

        const std::size_t length = kPingHeaderLength + eventLength + 2 * kChannelBlockLength;
        std::memset(out, 0, length);
        WriteHeader(out, length, heave, eventSource, eventLength);
        std::uint8_t* block = out + kPingHeaderLength + eventLength;
        WriteChannel(block, false, depth);
        WriteChannel(block + kChannelBlockLength, true, depth);
        return length;
    }

private:
    static constexpr double kWindowStart = 0.0;
    static constexpr double kWindowEnd = 40.0;

    void WriteHeader(std::uint8_t* p, std::size_t length, double heave,
                     std::uint8_t eventSource, std::size_t eventLength) {
        const std::uint32_t ms = m_milliseconds % 86400000u;
        p[0] = 0xB2;
        StoreU16LE(p + 1, static_cast<std::uint16_t>(length));
        StoreU16LE(p + 3, static_cast<std::uint16_t>(m_recordNumber));
        p[5] = 2;
        p[6] = static_cast<std::uint8_t>(ms / 3600000u);
        p[7] = static_cast<std::uint8_t>(ms / 60000u % 60u);
        p[8] = static_cast<std::uint8_t>(ms / 1000u % 60u);
        StoreU16LE(p + 9, static_cast<std::uint16_t>(ms % 1000u));
        p[11] = 0;                                          // metres
        StoreU16LE(p + 12, 1500);                           // sound speed
        StoreU16LE(p + 14, static_cast<std::uint16_t>(kWindowStart));
        StoreU16LE(p + 16, static_cast<std::uint16_t>(kWindowEnd));
        StoreI16LE(p + 18, static_cast<std::int16_t>(heave));
        StoreU16LE(p + 20, 12);
        StoreU16LE(p + 22, static_cast<std::uint16_t>(150 + m_recordNumber / 600 % 50));
        p[24] = 5;
        const double along = m_recordNumber * 2.0e-6;
        // IEEE doubles, little-endian: the low 32 bits first.
        const std::uint64_t lat = std::bit_cast<std::uint64_t>(57.1234 + along);
        const std::uint64_t lon = std::bit_cast<std::uint64_t>(-2.0871 + 0.5 * along);
        StoreU32LE(p + 25, static_cast<std::uint32_t>(lat));
        StoreU32LE(p + 29, static_cast<std::uint32_t>(lat >> 32));
        StoreU32LE(p + 33, static_cast<std::uint32_t>(lon));
        StoreU32LE(p + 37, static_cast<std::uint32_t>(lon >> 32));
        StoreU16LE(p + 41, 30);
        StoreU16LE(p + 43, 8);
        p[45] = 0;
        p[46] = 0;
        p[50] = eventSource;
        p[51] = static_cast<std::uint8_t>(eventLength);
        StoreU16LE(p + 52, static_cast<std::uint16_t>(m_recordNumber / 97));
        if (eventLength > 2) {
            std::memcpy(p + 54, "LINE 014 SOL", eventLength - 3);  // 0-terminated by the memset
        }
    }

    void WriteChannel(std::uint8_t* b, bool lf, double depth) {
        b[0] = lf ? 0x80 : 0x00;
        b[4] = lf ? 3 : 2;          // transmit power
        b[5] = static_cast<std::uint8_t>(lf ? 9 : 6);  // receive gain
        b[6] = 1;
        b[7] = lf ? 2 : 1;
        StoreU16LE(b + 8, 45);      // draft, cm
        const float digitised = static_cast<float>(depth + (lf ? 0.18 : 0.0) + (m_rng.Unit() - 0.5) * 0.04);
        StoreF32LE(b + 10, digitised);
        b[14] = 1;
        b[15] = static_cast<std::uint8_t>(lf ? 52 : 41);
        b[16] = 3;
        b[17] = 80;
        StoreU16LE(b + 18, 15);
        StoreU16LE(b + 20, static_cast<std::uint16_t>(lf ? 90 : 70));
        WriteEnvelope(b + 24, lf, depth);
    }

    void WriteEnvelope(std::uint8_t* s, bool lf, double depth) {
        const double perSample = (kWindowEnd - kWindowStart) / kEnvelopeSamples;
        const int bottom = static_cast<int>((depth + (lf ? 0.18 : 0.0)) / perSample);
        const int pulse = lf ? 28 : 16;                 // transmit pulse, samples
        const int surface = lf ? 140 : 90;              // noisy near-surface region
        const int echoWidth = lf ? 22 : 12;
        const double tailDecay = lf ? 0.012 : 0.02;     // per sample
        for (int i = 0; i < static_cast<int>(kEnvelopeSamples); ++i) {
            double v;
            if (i < pulse) {
                v = 235.0 + m_rng.Below(21);
            } else if (i < surface) {
                const double fade = 1.0 - static_cast<double>(i - pulse) / (surface - pulse);
                v = 10.0 + 70.0 * fade * m_rng.Unit() + 25.0 * fade;
            } else if (i < bottom) {
                v = m_rng.Below(lf ? 7 : 5);            // water column: low noise
                if (m_rng.Below(200) == 0) {
                    v += 20 + m_rng.Below(60);          // an occasional fish or bubble
                }
            } else if (i < bottom + echoWidth) {
                const double x = static_cast<double>(i - bottom) / echoWidth;
                v = 255.0 * std::sin(3.14159265 * std::min(1.0, x * 1.6)) * (0.9 + 0.1 * m_rng.Unit());
                v = std::max(v, 120.0 + m_rng.Below(40));
            } else {
                const double t = i - bottom - echoWidth;
                v = 150.0 * std::exp(-t * tailDecay) + m_rng.Below(lf ? 9 : 6) + 8.0 * m_rng.Unit();
            }
            s[i] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
        }
    }

    SplitMix64 m_rng;
    std::uint32_t m_recordNumber = 0;
    std::uint32_t m_milliseconds = 14 * 3600000u + 32 * 60000u;
    double m_depthWalk = 0.0;
};

}  // namespace velmora::bench
