#pragma once
// One CSV row per ping of a data set, with a header row (RFC 4180: fields
// holding a comma, a quote or a line break are quoted, quotes doubled; text
// from the records, Latin-1, is written as UTF-8). Depths are the texts
// Bathyra shows for them; a channel the ping lacks, a depth that cannot be
// shown and a position that is not a real one give an empty field.

#include "common/vmb_dataset.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace velmora {

std::string_view PingCsvHeader();  // without the line end
// The row of one delivered ping, without the line end. A damaged ping gives
// its number, file and entry and the status, other fields empty.
std::string PingCsvRow(const VmbPing& ping, std::string_view fileName);
// A field as written: quoted when it must be.
std::string CsvField(std::string_view text);

// Writes the header and the rows of `count` pings from `firstPing` on (all
// to the end when count < 0). Returns false when the reading failed; counts
// the damaged pings.
struct CsvExportResult {
    bool ok = false;
    bool writeFailed = false;
    int rows = 0;
    int damaged = 0;
};
CsvExportResult WritePingCsv(VmbDataSetReader& reader, int firstPing, int count, std::FILE* out);

}  // namespace velmora
