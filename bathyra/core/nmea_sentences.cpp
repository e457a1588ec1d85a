/*
 * Formats the two NMEA depth sentences into caller-supplied spans. Each Format function drives a
 * SentenceBuilder through Text and Fixed calls in a fixed order. The builder writes at its running
 * length, and once any piece fails to fit it stays failed, so Finish returns 0. Finish appends the
 * checksum and CR LF, then rejects any sentence longer than kMaxNmeaSentence. Depths are converted
 * from the working unit code through MetresPerUnit.
 */
#include "bathyra/core/nmea_sentences.h"

#include <charconv>

namespace velmora {

namespace {

constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerFathom = 1.8288;
// These are the working unit codes; MetresPerUnit and Convert treat every code above 1 as fathoms.
constexpr unsigned kMetres = 0;
constexpr unsigned kFeet = 1;
constexpr unsigned kFathoms = 2;

// Builds one sentence in a bounded buffer; any overflow makes it fail.
class SentenceBuilder {
public:
    explicit SentenceBuilder(std::span<char> out) : m_out(out) {}
    void Text(std::string_view text) {
        // The subtraction cannot wrap, because m_length never exceeds the span's size.
        if (!m_ok || text.size() > m_out.size() - m_length) {
            m_ok = false;
            return;
        }
        for (char c : text) m_out[m_length++] = c;
    }
    void Fixed(double value, int decimals) {
        if (!m_ok) return;
        const auto [end, error] =
            std::to_chars(m_out.data() + m_length, m_out.data() + m_out.size(), value, std::chars_format::fixed, decimals);
        if (error != std::errc()) {
            m_ok = false;
            return;
        }
        m_length = static_cast<std::size_t>(end - m_out.data());
    }
    // "*hh\r\n" over everything after the "$".
    std::size_t Finish() {
        if (!m_ok || m_length < 1) return 0;
        // The checksum skips m_out[0], which is the "$" that each Format function writes first.
        const std::uint8_t sum = NmeaChecksum(std::string_view(m_out.data() + 1, m_length - 1));
        constexpr char kHex[] = "0123456789ABCDEF";
        // A sum of 0x3A gives the tail "*3A\r\n".
        const char tail[] = {'*', kHex[sum >> 4], kHex[sum & 0x0F], '\r', '\n'};
        Text(std::string_view(tail, sizeof tail));
        // The length is checked after the tail is appended, so the 82-character limit counts the
        // CR LF.
        return m_ok && m_length <= kMaxNmeaSentence ? m_length : 0;
    }

private:
    std::span<char> m_out;
    std::size_t m_length = 0;
    bool m_ok = true;
};

// A value in working units expressed in `to`; unchanged when the units agree.
double Convert(double value, unsigned from, unsigned to) {
    // Any code other than 0 or 1 counts as fathoms. So code 7 converted to fathoms comes back
    // unchanged.
    const unsigned a = from == kMetres || from == kFeet ? from : kFathoms;
    if (a == to) return value;
    // 10 m to feet is 10 × (1.0 / 0.3048) ≈ 32.81, which DBT prints as "32.8".
    return value * (MetresPerUnit(a) / MetresPerUnit(to));
}

}  // namespace

double MetresPerUnit(unsigned units) {
    switch (units) {
    case kMetres: return 1.0;
    case kFeet: return kMetresPerFoot;
    default: return kMetresPerFathom;
    }
}

std::uint8_t NmeaChecksum(std::string_view body) {
    std::uint8_t sum = 0;
    // For the body "AB", the checksum is 0x41 ^ 0x42 = 0x03.
    for (char c : body) sum ^= static_cast<std::uint8_t>(c);
    return sum;
}

std::size_t FormatDbt(std::span<char> out, double depth, unsigned units) {
    SentenceBuilder s(out);
    s.Text("$SDDBT,");
    s.Fixed(Convert(depth, units, kFeet), 1);
    s.Text(",f,");
    s.Fixed(Convert(depth, units, kMetres), 2);
    s.Text(",M,");
    s.Fixed(Convert(depth, units, kFathoms), 1);
    s.Text(",F");
    return s.Finish();
}

std::size_t FormatDpt(std::span<char> out, double depth, double draft, unsigned units) {
    SentenceBuilder s(out);
    s.Text("$SDDPT,");
    s.Fixed(Convert(depth, units, kMetres), 2);
    s.Text(",");
    s.Fixed(Convert(draft, units, kMetres), 2);
    return s.Finish();
}

}  // namespace velmora
