#pragma once
// What --print-pings prints: the sounder's identification, one line per ping,
// and the counters at the end.

#include "bathyra/core/hand_over.h"
#include "bathyra/core/sounder.h"
#include "bathyra/scsi/echo_scsi.h"

#include <cstdio>
#include <span>
#include <string>

namespace velmora {

// The identification as the identification dialog labels it, one line each.
std::string FormatIdentification(const CSounder& sounder);

// One line for the last decoded ping, without a newline, e.g.
// "ping    17 12:34:56.789 HF  12.34 LF  13.02 heave  -0.12 m event S 4":
// record number, ping time, HF and LF depth texts ("-" for a channel the
// record lacks), heave in working units with the record's unit, event source
// letter and number ("event -" without an event). Writes into `out`, always
// 0-terminated; returns the length.
std::size_t FormatPingLine(const CSounder& sounder, std::span<char> out);

// Pings handed on, and those dropped or counted as mismatches.
std::string FormatCounters(std::uint64_t pings, const MismatchCounters& mismatches, const PollCounters& poll);

// Prints the identification and each ping to `out` when printing is on.
class PingPrinter final : public CycleObserver {
public:
    PingPrinter(std::FILE* out, bool printPings) : m_out(out), m_print(printPings) {}

    void OnIdentified(const CSounder& sounder) override;
    void OnPingProcessed(const CSounder& sounder) override;

private:
    std::FILE* m_out;
    bool m_print;
};

}  // namespace velmora
