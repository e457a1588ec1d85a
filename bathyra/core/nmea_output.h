#pragma once
// The NMEA 0183 depth output: one UDP datagram per ping with a valid depth on
// the primary channel, holding an SDDBT and an SDDPT sentence. Off unless the
// profile's "NMEA Output" section enables it or a run names a target
// (--nmea-udp HOST:PORT). Sending never blocks and allocates nothing per
// ping. See docs/nmea-output.md.

#include "bathyra/core/nmea_sentences.h"
#include "common/data_subs.h"
#include "platform/host/host.h"
#include "platform/ipc/udp_sender.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class Profile;

inline constexpr std::string_view kNmeaSection = "NMEA Output";
inline constexpr std::uint16_t kDefaultNmeaPort = 10110;
inline constexpr std::string_view kDefaultNmeaAddress = "127.0.0.1";
inline constexpr std::size_t kMaxNmeaAddress = 255;
// Deeper than any sea: a larger depth is taken as a fault, not sent.
inline constexpr double kMaxNmeaDepthMetres = 12000.0;

struct NmeaTarget {
    std::string host;
    std::uint16_t port = kDefaultNmeaPort;
    bool operator==(const NmeaTarget&) const = default;
};

struct NmeaOutputSettings {
    bool enabled = false;
    NmeaTarget target{std::string(kDefaultNmeaAddress), kDefaultNmeaPort};
};

// "Enabled" (0/1), "Address" (at most 255 characters), "Port" (1..65535);
// missing or out-of-range values read as the defaults.
NmeaOutputSettings ReadNmeaOutputSettings(const Profile& profile);
void WriteNmeaOutputSettings(Profile& profile, const NmeaOutputSettings& settings);

// "HOST:PORT" or "[IPv6]:PORT", the port 1..65535; none when malformed.
std::optional<NmeaTarget> ParseNmeaTarget(std::string_view text);

// The primary channel's depth and draft of a decoded ping, in its working
// units; none when the ping has no valid depth there (pinger mode, the channel
// absent from the record, a depth of 0 (no bottom), not finite or beyond any sea).
struct NmeaReading {
    double depth = 0.0;
    double draft = 0.0;
    unsigned units = 0;
};
std::optional<NmeaReading> PrimaryDepthReading(const CDataSubs& ping);

// Both sentences of one ping into `out`; the length, 0 when they do not fit.
std::size_t FormatNmeaDatagram(std::span<char> out, const NmeaReading& reading);

class CNmeaOutput {
public:
    explicit CNmeaOutput(Host& host) : m_host(host) {}

    // Opens the UDP sender for `target`; false with one message when it cannot.
    bool Start(const NmeaTarget& target);
    void Stop() { m_sender.Close(); }
    bool Active() const { return m_sender.IsOpen(); }
    // Sends the sentences of the ping just decoded, if its depth is valid.
    void OnPing(const CDataSubs& ping);

    std::uint64_t Sent() const { return m_sender.Sent(); }
    std::uint64_t Failed() const { return m_sender.Failed(); }
    std::uint64_t Skipped() const { return m_skipped; }

private:
    Host& m_host;
    UdpSender m_sender;
    std::array<char, 2 * kMaxNmeaSentence> m_datagram{};
    std::uint64_t m_skipped = 0;
};

}  // namespace velmora
