/*
 * Formats the sounder's state as text for --print-pings: identification lines, one line per ping
 * and the end-of-run counters. PingPrinter is the CycleObserver that writes the first two to its
 * stream, but only when printing is on. FormatCounters returns a string and leaves the writing to
 * its caller.
 */
#include "bathyra/app/ping_report.h"

#include "bathyra/scsi/identification_block.h"
#include "common/ping_record.h"

#include <array>
#include <cinttypes>

namespace velmora {

namespace {

// Unit code 0 is metres and 1 is feet; every other value falls through to fathoms.
std::string_view UnitName(unsigned units) {
    switch (units) {
    case 0: return "m";
    case 1: return "ft";
    default: return "fm";
    }
}

// Each identification line is the label, one space, the value and a newline.
void Line(std::string& out, std::string_view label, std::string_view value) {
    out.append(label);
    out.push_back(' ');
    out.append(value);
    out.push_back('\n');
}

}  // namespace

std::string FormatIdentification(const CSounder& s) {
    std::string out;
    // One 32-byte buffer is reused for the hex fields. The widest, "%4.4x %4.4xh", needs 10
    // characters; for example, high 0x12 and low 0xab give "0012 00abh".
    char text[32];
    Line(out, "Unit Serial #:", s.IdText(ident_field::kSerialNumber));
    Line(out, "LF Frequency Value:", s.IdText(ident_field::kLfFrequency));
    Line(out, "HF Frequency Value:", s.IdText(ident_field::kHfFrequency));
    Line(out, "MPM Firmware Part #:", s.IdText(ident_field::kMpmPartNumber));
    Line(out, "MPM Firmware Version #:", s.IdText(ident_field::kMpmVersion));
    Line(out, "Printer Firmware Part #:", s.IdText(ident_field::kPrinterPartNumber));
    Line(out, "Printer Firmware Version #:", s.IdText(ident_field::kPrinterVersion));
    std::snprintf(text, sizeof text, "%4.4x %4.4xh", s.CapabilityFlagsHigh(), s.CapabilityFlagsLow());
    Line(out, "Setup Compilation Flags:", text);
    std::snprintf(text, sizeof text, "%4.4xh", s.PowerOnErrorFlags());
    Line(out, "Power-on Error Flags:", text);
    std::snprintf(text, sizeof text, "%2.2xh", s.DsSramErrorFlags());
    Line(out, "DS-SRAM Error Flags:", text);
    std::snprintf(text, sizeof text, "%2.2xh", s.PsSramErrorFlags());
    Line(out, "PS-SRAM Error Flags:", text);
    // Only the value 1 reads "Yes"; any other value reads "No".
    Line(out, "LF Carrier Data Available:", s.LfCarrierAvailable() == 1 ? "Yes" : "No");
    Line(out, "HF Carrier Data Available:", s.HfCarrierAvailable() == 1 ? "Yes" : "No");
    return out;
}

std::size_t FormatPingLine(const CSounder& s, std::span<char> out) {
    // An empty buffer cannot hold even the terminator, so nothing is written and 0 is returned.
    if (out.empty()) return 0;
    const PingRecordView record = s.Record();
    const std::string_view hf = s.HasHf() ? s.HfDepthText() : "-";
    const std::string_view lf = s.HasLf() ? s.LfDepthText() : "-";
    // This holds the letter, a space and an unsigned number of up to 10 digits plus the
    // terminator.
    char event[16] = "-";
    if (s.EventSource() != 0) {
        std::snprintf(event, sizeof event, "%c %u", EventSourceLetter(s.EventSource()), record.EventNumber());
    }
    // The depth texts and unit name are string_views and may not be 0-terminated, so they are
    // passed as %.*s with explicit lengths. Heave is divided by 100, so -12 prints as " -0.12".
    const int n = std::snprintf(out.data(), out.size(), "ping %5u %02u:%02u:%02u.%03u HF %.*s LF %.*s heave %6.2f %.*s event %s",
                                record.RecordNumber(), record.Hour(), record.Minute(), record.Second(),
                                record.Milliseconds(), static_cast<int>(hf.size()), hf.data(),
                                static_cast<int>(lf.size()), lf.data(), s.Heave() / 100.0,
                                static_cast<int>(UnitName(record.Units()).size()), UnitName(record.Units()).data(),
                                event);
    // On an encoding error snprintf returns a negative count; the buffer is then left as an empty
    // string.
    if (n < 0) {
        out[0] = '\0';
        return 0;
    }
    // n is the untruncated length. With the 160-byte buffer and a 200-character line, 159 is
    // returned, the number of characters actually written.
    return std::min<std::size_t>(static_cast<std::size_t>(n), out.size() - 1);
}

std::string FormatCounters(std::uint64_t pings, const MismatchCounters& m, const PollCounters& poll) {
    // Output longer than 255 characters is cut off by snprintf and still 0-terminated.
    char text[256];
    std::snprintf(text, sizeof text,
                  "pings %" PRIu64 ", %.*s %" PRIu32 ", %.*s %" PRIu32 ", %.*s %" PRIu32
                  ", records refused %" PRIu32 ", ping reads failed %" PRIu32
                  ", carrier reads failed %" PRIu32 "\n",
                  pings, static_cast<int>(MismatchCounters::kEnvMissedName.size()),
                  MismatchCounters::kEnvMissedName.data(), m.envMissed,
                  static_cast<int>(MismatchCounters::kLfCarrierMissedName.size()),
                  MismatchCounters::kLfCarrierMissedName.data(), m.lfCarrierMissed,
                  static_cast<int>(MismatchCounters::kHfCarrierMissedName.size()),
                  MismatchCounters::kHfCarrierMissedName.data(), m.hfCarrierMissed, poll.refusedRecords,
                  poll.failedPingReads, poll.failedCarrierReads);
    return text;
}

void PingPrinter::OnIdentified(const CSounder& sounder) {
    if (!m_print) return;
    std::fputs(FormatIdentification(sounder).c_str(), m_out);
    std::fflush(m_out);
}

void PingPrinter::OnPingProcessed(const CSounder& sounder) {
    if (!m_print) return;
    // Zero-initialised, and a ping line longer than 159 characters is truncated. Unlike the
    // identification, each line is left to the stream's buffering rather than flushed.
    std::array<char, 160> line{};
    FormatPingLine(sounder, line);
    std::fputs(line.data(), m_out);
    std::fputc('\n', m_out);
}

}  // namespace velmora
