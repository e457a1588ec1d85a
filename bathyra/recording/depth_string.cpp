/*
 * Builds the per-ping depth string in a fixed buffer. Each chosen item appends a comma-terminated
 * field in a set order, with the HF channel fields before the LF ones. The last comma is then
 * dropped, an optional XOR checksum follows, and CR LF ends the line. LineWriter cuts text short
 * rather than writing past the buffer, so an overlong line is truncated without any error.
 */
#include "bathyra/recording/depth_string.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

// Appends formatted text, never past the end of the line buffer.
class LineWriter {
public:
    // Each build starts from an empty line, so one DepthLine can be reused for every ping.
    explicit LineWriter(DepthLine& line) : m_line(line) { m_line.length = 0; }

    template <typename... Args>
    void Format(const char* format, Args... args) {
        const std::size_t room = m_line.chars.size() - m_line.length;
        const int n = std::snprintf(m_line.chars.data() + m_line.length, room, format, args...);
        // snprintf returns the length it wanted, which can exceed room. Only room - 1 characters
        // are stored before its terminator, and length counts just those.
        if (n > 0) m_line.length += std::min(static_cast<std::size_t>(n), room - 1);
    }
    void Text(std::string_view text) {
        // Keeps one character free, as Format does, so length stays below the buffer size and room
        // cannot wrap below zero.
        const std::size_t room = m_line.chars.size() - 1 - m_line.length;
        const std::size_t n = std::min(text.size(), room);
        std::copy_n(text.data(), n, m_line.chars.data() + m_line.length);
        m_line.length += n;
    }
    void DropLast() {
        // Removes whatever character is last; the build uses it for the trailing comma.
        if (m_line.length > 0) --m_line.length;
    }
    std::string_view View() const { return std::string_view(m_line.chars.data(), m_line.length); }

private:
    DepthLine& m_line;
};

// Degrees and minutes of a latitude or longitude, written as they come from
// the record. Only a value that is not a number, or too large for the degrees
// to be converted, is written as 0 degrees 0 minutes.
struct Angle {
    unsigned degrees = 0;
    double minutes = 0.0;
    bool negative = false;
};

Angle SplitAngle(double value) {
    constexpr double kLargestConvertible = 4.0e9;  // below the largest unsigned
    Angle angle;
    // NaN, infinities and magnitudes of 4e9 or more give the zero angle, because converting them
    // to unsigned is undefined.
    if (!std::isfinite(value) || std::fabs(value) >= kLargestConvertible) return angle;
    // For -12.5 the magnitude is 12.5, giving degrees 12, minutes (12.5 - 12) * 60 = 30.0 and
    // negative true.
    const double magnitude = std::fabs(value);
    angle.negative = value < 0.0;
    angle.degrees = static_cast<unsigned>(magnitude);
    angle.minutes = (magnitude - angle.degrees) * 60.0;
    return angle;
}

struct ChannelValues {
    bool present = false;  // the ping has this channel
    double depth = 0.0;    // 0 for an absent channel
    int mux = 0;
    double draft = 0.0;
    int echoStrength = 0;
};

ChannelValues Channel(const PingRecordView& record, bool lf) {
    ChannelValues values;
    const ChannelLayout layout = record.Layout().channels;
    // An absent channel still reads the mux, draft and strength from any block it finds, but its
    // depth stays 0.
    values.present = lf ? layout != ChannelLayout::HfOnly : layout != ChannelLayout::LfOnly;
    // In a one-channel record both channels read the one block, as the decoder does.
    if (const auto block = lf ? record.LfBlock() : record.HfBlock()) {
        if (values.present) values.depth = block->Depth();
        values.mux = block->MultiplexerChannel();
        // Draft is in hundredths: 150 becomes 1.50.
        values.draft = block->Draft() / 100.0;
        values.echoStrength = block->EchoStrength();
    }
    return values;
}

void WriteChannel(LineWriter& out, const DepthStringItems& items, const ChannelValues& channel, bool lf) {
    using enum DepthItem;
    const DepthItem header = lf ? LfHeader : HfHeader;
    // Shifts an HF item by the distance from HfHeader to this channel's header. The LF items must
    // therefore sit in the enum in the same order and spacing as the HF ones.
    const auto at = [&](DepthItem hfItem) {
        return static_cast<DepthItem>(static_cast<int>(hfItem) + static_cast<int>(header) - static_cast<int>(HfHeader));
    };
    if (items[header]) out.Text(lf ? "LF," : "HF,");
    // Any of the four depth items writes the single depth field once; 24.65 is written as
    // 00024.65.
    if (items[at(HfDepth1)] || items[at(HfDepth2)] || items[at(HfDepth3)] || items[at(HfDepth4)]) {
        out.Format("%08.2f,", channel.depth);
    }
    // Valid is 1 only for a present channel with a nonzero depth.
    if (items[at(HfValid)]) out.Text(channel.depth != 0.0 && channel.present ? "1," : "0,");
    // %.2d pads to at least two digits: mux 3 gives 03, and strength 57 below gives 0057.
    if (items[at(HfMux)]) out.Format("%.2d,", channel.mux);
    if (items[at(HfDraft)]) out.Format("%6.2f,", channel.draft);
    if (items[at(HfEchoStrength)]) out.Format("%.4d,", channel.echoStrength);
}

}  // namespace

std::uint8_t DepthStringChecksum(std::string_view text, std::size_t first) {
    std::uint8_t sum = 0;
    for (std::size_t i = first; i < text.size(); ++i) sum ^= static_cast<std::uint8_t>(text[i]);
    return sum;
}

void BuildDepthString(const DepthStringItems& items, const PingRecordView& record, const SounderDate& date,
                      DepthLine& line) {
    using enum DepthItem;
    LineWriter out(line);
    if (items[UserPreamble]) {
        // substr caps the preamble at 255 characters; a shorter one is written whole.
        out.Text(std::string_view(items.preamble).substr(0, kMaxPreambleLength));
        out.Text(",");
    }
    if (items[VmrHeader]) out.Text("$PVMR99,");
    // %5.5u pads to five digits: record 2589 gives 02589.
    if (items[RecordNumber]) out.Format("%5.5u,", unsigned{record.RecordNumber()});
    if (items[FixIndicator]) {
        const std::uint8_t source = record.EventSource();
        // Source 0 writes dashes and source 5 writes E without a number. Any other source writes
        // its letter and the event number to five digits.
        if (source == 0) {
            out.Text("------,");
        } else if (source == 5) {
            out.Text("E     ,");
        } else {
            out.Format("%c%5.5u,", EventSourceLetter(source), unsigned{record.EventNumber()});
        }
    }
    if (items[Date]) {
        if (date.julian) {
            out.Format("J%3.3u%4.4u,", unsigned{date.day}, unsigned{date.year});
        } else {
            out.Format("%2.2u%2.2u%4.4u,", unsigned{date.day}, unsigned{date.month}, unsigned{date.year});
        }
    }
    if (items[Time]) {
        // Milliseconds counts only when Time is chosen; 23:45:20.695 gives 234520.695.
        if (items[Milliseconds]) {
            out.Format("%2.2u%2.2u%2.2u.%3.3u,", unsigned{record.Hour()}, unsigned{record.Minute()},
                       unsigned{record.Second()}, unsigned{record.Milliseconds()});
        } else {
            out.Format("%2.2u%2.2u%2.2u,", unsigned{record.Hour()}, unsigned{record.Minute()},
                       unsigned{record.Second()});
        }
    }
    if (items[PingLatency]) out.Format("%5.5u,", unsigned{record.PingLatency()});
    WriteChannel(out, items, Channel(record, false), false);
    WriteChannel(out, items, Channel(record, true), true);
    // Tide is in hundredths: 123 is written " 1.23".
    if (items[Tide]) out.Format("%5.2f,", record.Tide() / 100.0);
    if (items[TideLatency]) out.Format("%4.4u,", unsigned{record.TideLatency()});
    if (items[SoundSpeed]) out.Format("%4.4u,", unsigned{record.SoundSpeed()});
    // Heave keeps a space before its comma, so when it is the last field DropLast leaves that
    // space at the end.
    if (items[Heave]) out.Format("%5.5d ,", int{record.Heave()});
    if (items[HeaveLatency]) out.Format("%4.4u,", unsigned{record.HeaveLatency()});
    if (items[Position]) {
        const Angle lat = SplitAngle(record.Latitude());
        const Angle lon = SplitAngle(record.Longitude());
        // Writes two fields: latitude with two degree digits and longitude with three, minutes to
        // six decimals, and the hemisphere letter from the sign.
        out.Format("%2.2u %9.6f%s,%3.3u %9.6f%s,", lat.degrees, lat.minutes, lat.negative ? "S" : "N", lon.degrees,
                   lon.minutes, lon.negative ? "W" : "E");
    }
    if (items[PositionLatency]) out.Format("%4.4u,", unsigned{record.PositionLatency()});

    // The final comma goes; with no field there is nothing to remove.
    out.DropLast();
    if (items[Checksum]) {
        // first = 1 leaves out the line's first character, which is the '$' only when no preamble
        // comes before the header. The XOR covers everything else written so far.
        const std::size_t first = items[VmrHeader] ? 1 : 0;
        out.Format("*%2.2x", unsigned{DepthStringChecksum(out.View(), first)});
    }
    // Text stops at the buffer's last free character, so if the earlier fields filled the buffer,
    // CR LF is cut like any other text.
    out.Text("\r\n");
}

}  // namespace velmora
