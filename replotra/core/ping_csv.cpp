/*
 * Turns delivered pings into CSV text and streams a range of pings to a FILE. WritePingCsv writes
 * the header, then asks the reader for the range. For each ping the reader hands back, it builds
 * the row with PingCsvRow, which formats the record's fields through the helpers below and passes
 * free text through CsvField.
 */
#include "replotra/core/ping_csv.h"

#include "common/depth_text.h"
#include "common/ping_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

// Each byte of 0x80 or more becomes two bytes, its top two bits under 0xC0 and its low six under
// 0x80, so 0xE9 gives 0xC3 0xA9; lower bytes are copied.
std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Empty when the ping has no such channel or its depth formats to the invalid text; otherwise the
// shown text with its leading spaces dropped.
std::string Depth(const std::optional<ChannelBlockView>& block, std::uint8_t units) {
    if (!block) {
        return {};
    }
    const DepthText text = FormatDepthText(block->Depth(), units);
    std::string_view view = text.View();
    if (view == kDepthTextInvalid) {
        return {};
    }
    while (!view.empty() && view.front() == ' ') {
        view.remove_prefix(1);
    }
    return std::string(view);
}

std::string Number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Empty for NaN, infinities and values beyond plus or minus the limit (90 for latitude, 180 for
// longitude); otherwise the value with eight decimals.
std::string Coordinate(double value, double limit) {
    if (!std::isfinite(value) || std::fabs(value) > limit) {
        return {};
    }
    return Number("%.8f", value);
}

}  // namespace

std::string_view PingCsvHeader() {
    return "ping,file,entry,record,time,units,window_start,window_end,hf_depth,lf_depth,heave,tide,latitude,longitude,"
           "event_source,event_number,event_text,status";
}

std::string CsvField(std::string_view text) {
    // Text without a comma, quote, CR or LF goes out as it is; otherwise it is wrapped in quotes
    // with each quote doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
    return out;
}

std::string PingCsvRow(const VmbPing& ping, std::string_view fileName) {
    std::string row = std::to_string(ping.dataSetNumber);
    row.push_back(',');
    row.append(CsvField(Latin1ToUtf8(fileName)));
    row.push_back(',');
    row.append(std::to_string(ping.entry));
    row.push_back(',');
    if (!ping.ok()) {
        // Fourteen commas leave the fourteen fields from record to event_text empty, so the status
        // still lands in the header's eighteenth column.
        row.append(14, ',');
        row.append(CsvField(VmbPingStatusText(ping.status)));
        return row;
    }
    const PingRecordView r(ping.record);
    char time[32];
    std::snprintf(time, sizeof time, "%02u:%02u:%02u.%03u", static_cast<unsigned>(r.Hour()),
                  static_cast<unsigned>(r.Minute()), static_cast<unsigned>(r.Second()),
                  static_cast<unsigned>(r.Milliseconds()));
    std::optional<ChannelBlockView> hf;
    std::optional<ChannelBlockView> lf;
    // Selector 1 means the one block is HF and selector 2 that it is LF; any other value reads
    // block 0 as HF and block 1 as LF.
    if (ping.selector == 1) {
        hf = r.Block(0);
    } else if (ping.selector == 2) {
        lf = r.Block(0);
    } else {
        hf = r.Block(0);
        lf = r.Block(1);
    }
    const std::uint8_t units = r.Units();
    const std::uint8_t source = r.EventSource();
    // The kept text: at most 127 bytes, as the replay keeps it.
    const std::string_view text = r.EventText().substr(0, 127);
    // Fourteen fields in header order, each followed by a comma before the final ok status. Heave
    // and tide are stored in hundredths, so 153 is written 1.53. Units other than 0 and 1 are
    // written as fathoms, and event_source is empty when its code is 0.
    const std::string fields[] = {
        std::to_string(r.RecordNumber()),
        time,
        units == 0 ? "m" : units == 1 ? "ft" : "fm",
        std::to_string(r.WindowStart()),
        std::to_string(r.WindowEnd()),
        Depth(hf, units),
        Depth(lf, units),
        Number("%.2f", r.Heave() * 0.01),
        Number("%.2f", r.Tide() * 0.01),
        Coordinate(r.Latitude(), 90.0),
        Coordinate(r.Longitude(), 180.0),
        source != 0 ? std::string(1, EventSourceLetter(source)) : std::string(),
        std::to_string(r.EventNumber()),
        CsvField(Latin1ToUtf8(text)),
    };
    for (const std::string& field : fields) {
        row.append(field);
        row.push_back(',');
    }
    row.append("ok");
    return row;
}

CsvExportResult WritePingCsv(VmbDataSetReader& reader, int firstPing, int count, std::FILE* out) {
    CsvExportResult result;
    const int total = reader.TotalPings();
    firstPing = std::clamp(firstPing, 0, total);
    // firstPing ends up in [0, total]. A negative count, or one running past the end, becomes
    // every ping from firstPing on; firstPing equal to total gives a header only.
    if (count < 0 || count > total - firstPing) {
        count = total - firstPing;
    }
    // The header is a string_view with no terminator, so its length is passed to %.*s.
    if (std::fprintf(out, "%.*s\n", static_cast<int>(PingCsvHeader().size()), PingCsvHeader().data()) < 0) {
        result.writeFailed = true;
    }
    const auto files = reader.Files();
    std::string row;
    // ok comes from the reader alone. A failed write sets writeFailed, but the remaining rows are
    // still built, written and counted.
    result.ok = reader.ReadPingRange(firstPing, count, [&](const VmbPing& ping) {
        // fileIndex selects the ping's file in the reader's file list for the file column.
        const std::string_view name = files[static_cast<std::size_t>(ping.fileIndex)].name;
        row = PingCsvRow(ping, name);
        row += '\n';
        if (std::fwrite(row.data(), 1, row.size(), out) != row.size()) {
            result.writeFailed = true;
        }
        ++result.rows;
        if (!ping.ok()) {
            ++result.damaged;
        }
    });
    return result;
}

}  // namespace velmora
