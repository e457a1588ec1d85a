/*
 * Turns one ping into a text line for vmbtool, as columns or as JSON, in a caller-owned string
 * that is cleared first. Damaged pings show only their number, file, entry and status. Good pings
 * are read through PingRecordView for record number, time, units, window, depths, heave and event.
 * AppendFormat bounds each formatted piece to a 96-byte stack buffer.
 */
#include "tools/vmbtool/ping_text.h"

#include "common/ping_record.h"

#include <cmath>
#include <cstdio>

namespace velmora::vmbtool {

namespace {

// snprintf returns the length it wanted, which may exceed the buffer, so at most 95 bytes are
// appended. A negative n appends nothing.
void AppendFormat(std::string& out, const char* format, auto... values) {
    char text[96] = {};
    const int n = std::snprintf(text, sizeof text, format, values...);
    if (n > 0) out.append(text, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof text - 1));
}

// Shortest text that reads back as the same float; null for NaN and infinities.
void AppendJsonFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Nine significant digits let any float read back unchanged; 0.1f prints as 0.100000001.
    AppendFormat(out, "%.9g", static_cast<double>(value));
}

void AppendTime(std::string& out, const PingRecordView& record) {
    AppendFormat(out, "%02u:%02u:%02u.%03u", record.Hour(), record.Minute(), record.Second(),
                 record.Milliseconds());
}

// Divides by 100, so a raw heave of 123 gives 1.23.
double HeaveUnits(const PingRecordView& record) { return record.Heave() / 100.0; }

float HfDepth(const VmbPing& ping) {
    const PingRecordView record(ping.record);
    const auto block = record.HfBlock();
    // Gives 0 when the block is missing or when the layout marks that channel absent.
    return block && record.Layout().channels != ChannelLayout::LfOnly ? block->Depth() : 0.0f;
}

float LfDepth(const VmbPing& ping) {
    const PingRecordView record(ping.record);
    const auto block = record.LfBlock();
    return block && record.Layout().channels != ChannelLayout::HfOnly ? block->Depth() : 0.0f;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20 || u >= 0x7F) {
                AppendFormat(out, "\\u%04x", static_cast<unsigned>(u));
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

std::string_view UnitsName(std::uint8_t units) {
    switch (units) {
    case 0: return "m";
    case 1: return "ft";
    case 2: return "fm";
    default: return "?";
    }
}

std::string_view PingColumnsHeader() {
    return "  ping record time         units wstart  wend  hf_depth  lf_depth    heave ev evnum text";
}

void FormatPingColumns(const VmbPing& ping, std::string_view fileName, std::string& out) {
    out.clear();
    if (!ping.ok()) {
        // The damaged line keeps the six-wide ping column so it lines up under "ping". BadExtent
        // adds the extent status in parentheses.
        AppendFormat(out, "%6d damaged: ", ping.dataSetNumber);
        out += fileName;
        AppendFormat(out, " entry %d: %s", ping.entry, VmbPingStatusText(ping.status));
        if (ping.status == VmbPingStatus::BadExtent) {
            out += " (";
            out += VmbExtentStatusText(ping.extent.status);
            out += ')';
        }
        return;
    }
    const PingRecordView record(ping.record);
    AppendFormat(out, "%6d %6u ", ping.dataSetNumber, record.RecordNumber());
    AppendTime(out, record);
    AppendFormat(out, " %-5s %6u %5u %9.2f %9.2f %8.2f ", std::string(UnitsName(record.Units())).c_str(),
                 record.WindowStart(), record.WindowEnd(), static_cast<double>(HfDepth(ping)),
                 static_cast<double>(LfDepth(ping)), HeaveUnits(record));
    // Event source 0 means no event, so dashes fill the ev and evnum columns and no text follows.
    if (record.EventSource() == 0) {
        out += " -     -";
        return;
    }
    AppendFormat(out, " %c %5u ", EventSourceLetter(record.EventSource()), record.EventNumber());
    for (const char c : record.EventText()) {
        const auto u = static_cast<unsigned char>(c);
        out += u < 0x20 || u >= 0x7F ? '?' : c;
    }
}

void FormatPingJson(const VmbPing& ping, std::string_view fileName, std::string& out) {
    out.clear();
    AppendFormat(out, "{\"ping\":%d,\"file\":", ping.dataSetNumber);
    AppendJsonString(out, fileName);
    AppendFormat(out, ",\"entry\":%d,\"status\":", ping.entry);
    // A damaged ping's object ends after its status, and after its extent for BadExtent, so
    // scripts must check status before reading other keys.
    if (!ping.ok()) {
        AppendJsonString(out, VmbPingStatusText(ping.status));
        if (ping.status == VmbPingStatus::BadExtent) {
            out += ",\"extent\":";
            AppendJsonString(out, VmbExtentStatusText(ping.extent.status));
        }
        out += '}';
        return;
    }
    const PingRecordView record(ping.record);
    out += "\"ok\",\"record\":";
    AppendFormat(out, "%u,\"time\":\"", record.RecordNumber());
    AppendTime(out, record);
    AppendFormat(out, "\",\"units\":%u,\"window_start\":%u,\"window_end\":%u,\"hf_depth\":", record.Units(),
                 record.WindowStart(), record.WindowEnd());
    AppendJsonFloat(out, HfDepth(ping));
    out += ",\"lf_depth\":";
    AppendJsonFloat(out, LfDepth(ping));
    AppendFormat(out, ",\"heave\":%.2f,\"event_source\":", HeaveUnits(record));
    if (record.EventSource() == 0) {
        out += "null";
    } else {
        // Makes a one-character C string so the letter goes through the same escaping as other
        // strings.
        const char letter[2] = {EventSourceLetter(record.EventSource()), 0};
        AppendJsonString(out, letter);
    }
    AppendFormat(out, ",\"event_number\":%u,\"event_text\":", record.EventNumber());
    AppendJsonString(out, record.EventText());
    out += '}';
}

}  // namespace velmora::vmbtool
