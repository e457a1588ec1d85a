/*
 * Turns one column of the ping store into the label and value lines of the channel and parameter
 * data windows. Each make function reads the column's record view and, for a channel, its header
 * bytes, and passes every value through Format or one of the coordinate, depth and name helpers.
 * Channel lines start as placeholders and are overwritten by index only when the store has that
 * channel for the column, so the array order must match the indices used below.
 */
#include "replotra/core/data_window_texts.h"

#include "common/byte_order.h"
#include "common/event_annotation.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace velmora {

namespace {

// Formats into a 128-byte buffer, so a longer result is cut to 127 characters; the attribute lets
// the compiler check the arguments against the format.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Splits the absolute value into whole degrees and decimal minutes, then appends the hemisphere
// letter; with the latitude format 12.5 gives "12 30.00000 N" and -0.25 gives "00 15.00000 S", and
// zero counts as positive.
std::string Coordinate(double value, double limit, const char* format, char positive, char negative) {
    if (!std::isfinite(value) || std::fabs(value) > limit) {
        return "N/A";
    }
    const double magnitude = std::fabs(value);
    const int degrees = static_cast<int>(magnitude);
    std::string text = Format(format, degrees, (magnitude - degrees) * 60.0);
    text += ' ';
    text += value < 0.0 ? negative : positive;
    return text;
}

}  // namespace

std::string_view WorkingUnitsName(std::uint8_t units) {
    switch (units) {
        case 0: return "meters";
        case 1: return "feet";
        default: return "fathoms";
    }
}

std::string_view EventSourceName(std::uint8_t source) {
    switch (source) {
        case 0: return "None";
        case 1: return "Front Panel";
        case 2: return "Serial Port(i)";
        case 3: return "Remote Connector";
        case 4: return "Timebase";
        case 5: return "Serial Port(e)";
        case 6: return "SCSI Port";
        default: return "Unknown";
    }
}

std::string LatitudeText(double latitude) { return Coordinate(latitude, 90.0, "%02d %8.5f", 'N', 'S'); }

std::string LongitudeText(double longitude) { return Coordinate(longitude, 180.0, "%03d %8.5f", 'E', 'W'); }

std::string DepthText(float depth, std::string_view unit) {
    const double d = depth;
    // Precision drops as the depth grows so the number stays five characters wide: 1500.3 gives "
    // 1500", 150.3 gives "150.3" and 2.5 gives " 2.50".
    std::string text = d >= 1000.0 ? Format("%5.0f", d) : d >= 100.0 ? Format("%5.1f", d) : Format("%5.2f", d);
    text += ' ';
    text += unit;
    return text;
}

ChannelWindowTexts MakeChannelWindowTexts(const CPingStore& store, int column, bool lf) {
    const PingRecordView record = store.Record(column);
    const bool present = lf ? store.HasLf(column) : store.HasHf(column);
    const std::span<const std::uint8_t, kChannelHeaderSize> h = lf ? store.LfHeader(column) : store.HfHeader(column);
    const std::string_view unit = RecordUnitText(record.Units());
    ChannelWindowTexts t = {{
        {"CHANNEL ID:", lf ? "LF" : "HF"},
        {"Record #:", Format("%05u", static_cast<unsigned>(record.RecordNumber()))},
        {"Depth:", "Off"},
        {"Echo Strength:", "N/A"},
        {"Tx Power:", "N/A"},
        {"Rx Gain:", "N/A"},
        {"Processing Gain:", "N/A"},
        {"Sensitivity:", "N/A"},
        {"Draft:", "N/A"},
        {"Tx Blank:", "N/A"},
        {"Pulse Type #:", "N/A"},
        {"Filter Type #:", "N/A"},
    }};
    // The record number is filled in for an absent channel too; every other line keeps its "Off"
    // or "N/A".
    if (!present) {
        return t;
    }
    t[2].value = DepthText(LoadF32LE(h.data() + channel_field::kDepth), unit);
    // The byte is read as signed, so 0xF6 shows as "-10 dB".
    t[3].value = Format("%d dB", static_cast<int>(static_cast<std::int8_t>(h[channel_field::kEchoStrength])));
    t[4].value = Format("%d", h[channel_field::kTransmitPower]);
    t[5].value = Format("%d", h[channel_field::kReceiveGain]);
    t[6].value = Format("%d", h[channel_field::kProcessingGain]);
    t[7].value = Format("%d %%", h[channel_field::kSensitivity]);
    // Copied because %s needs a null-terminated text, which a string_view need not be.
    const std::string u(unit);
    // Draft is stored in hundredths and blanking in tenths of a unit: a raw 250 shows as "2.50"
    // and "25.00" respectively.
    t[8].value = Format("%5.2f %s", LoadU16LE(h.data() + channel_field::kDraft) * 0.01, u.c_str());
    t[9].value = Format("%5.2f %s", LoadU16LE(h.data() + channel_field::kTransmitBlanking) * 0.1, u.c_str());
    t[10].value = Format("%d", h[channel_field::kPulseType]);
    t[11].value = Format("%d", h[channel_field::kFilterType]);
    return t;
}

ParameterWindowTexts MakeParameterWindowTexts(const CPingStore& store, int column) {
    const PingRecordView r = store.Record(column);
    const std::string unit(RecordUnitText(r.Units()));
    // The eleven lines keep a fixed order; Primary Channel is HF only for code 0, and heave is
    // stored in hundredths, so a raw -35 shows as "-0.35".
    return {{
        {"Record #:", Format("%u", static_cast<unsigned>(r.RecordNumber()))},
        {"Time Stamp:", Format("%02d:%02d:%02d.%03d", r.Hour(), r.Minute(), r.Second(), r.Milliseconds())},
        {"Working Units:", std::string(WorkingUnitsName(r.Units()))},
        {"Sound Speed:", Format("%d %s/s", r.SoundSpeed(), unit.c_str())},
        {"Window Limits:", Format("%u - %u %s", static_cast<unsigned>(r.WindowStart()),
                                  static_cast<unsigned>(r.WindowEnd()), unit.c_str())},
        {"Primary Channel:", r.PrimaryChannel() == 0 ? "HF" : "LF"},
        {"Fix Status:", std::string(EventSourceName(r.EventSource()))},
        {"Fix Number:", Format("%05u", static_cast<unsigned>(r.EventNumber()))},
        {"Heave:", Format("%5.2f %s", r.Heave() * 0.01, unit.c_str())},
        {"Latitude:", LatitudeText(r.Latitude())},
        {"Longitude:", LongitudeText(r.Longitude())},
    }};
}

}  // namespace velmora
