/*
 * Reads and writes the profile's NMEA output section, parses a command-line target, and turns
 * decoded pings into UDP datagrams. CNmeaOutput::Start opens the sender once. After that, each
 * OnPing call takes the primary channel's reading from PrimaryDepthReading, formats DBT and then
 * DPT into the fixed m_datagram buffer through FormatNmeaDatagram, and sends the result. A ping
 * with no reading, or one whose sentences do not fit, only raises the skipped count.
 */
#include "bathyra/core/nmea_output.h"

#include "common/profile.h"

#include <charconv>
#include <cmath>

namespace velmora {

NmeaOutputSettings ReadNmeaOutputSettings(const Profile& profile) {
    NmeaOutputSettings settings;
    settings.enabled = profile.GetSwitch(kNmeaSection, "Enabled", false);
    std::string address = profile.GetString(kNmeaSection, "Address", kDefaultNmeaAddress, kMaxNmeaAddress);
    // An empty address keeps the default host instead of storing "".
    if (!address.empty()) settings.target.host = std::move(address);
    const int port = profile.GetInt(kNmeaSection, "Port", kDefaultNmeaPort);
    // A port outside 1..65535, such as 0 or 70000, falls back to 10110 rather than being cut to 16
    // bits.
    settings.target.port = port >= 1 && port <= 65535 ? static_cast<std::uint16_t>(port) : kDefaultNmeaPort;
    return settings;
}

void WriteNmeaOutputSettings(Profile& profile, const NmeaOutputSettings& settings) {
    profile.WriteSwitch(kNmeaSection, "Enabled", settings.enabled);
    profile.WriteString(kNmeaSection, "Address", settings.target.host);
    profile.WriteInt(kNmeaSection, "Port", settings.target.port);
}

std::optional<NmeaTarget> ParseNmeaTarget(std::string_view text) {
    std::string_view host;
    std::string_view port;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find("]:");
        if (close == std::string_view::npos) return std::nullopt;
        // For "[::1]:10110", close is 4, so the host is "::1" and the port is "10110". A leading
        // bracket without "]:" is rejected.
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        // The split is at the last colon, so "host:80" gives "host" and "80". Any colon left in
        // the host rejects the text.
        const std::size_t colon = text.rfind(':');
        if (colon == std::string_view::npos) return std::nullopt;
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (host.find(':') != std::string_view::npos) return std::nullopt;  // IPv6 needs brackets
    }
    unsigned value = 0;
    // The whole port must be digits: "80x" stops at 'x' and fails the end check, and an empty port
    // fails outright.
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (host.empty() || host.size() > kMaxNmeaAddress || port.empty() || error != std::errc() ||
        end != port.data() + port.size() || value < 1 || value > 65535) {
        return std::nullopt;
    }
    return NmeaTarget{std::string(host), static_cast<std::uint16_t>(value)};
}

std::optional<NmeaReading> PrimaryDepthReading(const CDataSubs& ping) {
    const PingRecordView record = ping.Record();
    // A nonzero pinger mode gives no reading at all.
    if (record.PingerMode() != 0) return std::nullopt;
    // A nonzero primary-channel value selects LF; zero selects HF.
    const bool lf = record.PrimaryChannel() != 0;
    if (lf ? !ping.HasLf() : !ping.HasHf()) return std::nullopt;
    NmeaReading reading;
    reading.units = record.Units();
    reading.depth = lf ? ping.LfDepth() : ping.HfDepth();
    // The draft is divided by 100, so a stored 150 becomes 1.5 in working units.
    reading.draft = (lf ? ping.LfBlock() : ping.HfBlock()).Draft() / 100.0;
    // The limit is checked in metres whatever the units: 40000 feet × 0.3048 = 12192 m, which is
    // over 12000, so the reading is dropped. NaN and infinite depths fail isfinite.
    if (!std::isfinite(reading.depth) || reading.depth <= 0.0 ||
        reading.depth * MetresPerUnit(reading.units) > kMaxNmeaDepthMetres) {
        return std::nullopt;
    }
    return reading;
}

std::size_t FormatNmeaDatagram(std::span<char> out, const NmeaReading& reading) {
    const std::size_t dbt = FormatDbt(out, reading.depth, reading.units);
    // DPT is written directly after DBT in the same buffer. If either sentence does not fit, the
    // length is 0, so a partial datagram is never sent.
    if (dbt == 0) return 0;
    const std::size_t dpt = FormatDpt(out.subspan(dbt), reading.depth, reading.draft, reading.units);
    return dpt == 0 ? 0 : dbt + dpt;
}

bool CNmeaOutput::Start(const NmeaTarget& target) {
    std::string error;
    // On failure the sender's error text is shown once as a warning, and Active stays false.
    if (!m_sender.Open(target.host, target.port, error)) {
        m_host.ShowMessage("NMEA output is off: " + error, MessageIcon::Warning);
        return false;
    }
    return true;
}

void CNmeaOutput::OnPing(const CDataSubs& ping) {
    // Before Start succeeds, or after Stop, pings are ignored and are not counted as skipped.
    if (!m_sender.IsOpen()) return;
    const std::optional<NmeaReading> reading = PrimaryDepthReading(ping);
    const std::size_t length = reading ? FormatNmeaDatagram(m_datagram, *reading) : 0;
    if (length == 0) {
        ++m_skipped;
        return;
    }
    m_sender.Send(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(m_datagram.data()), length));
}

}  // namespace velmora
