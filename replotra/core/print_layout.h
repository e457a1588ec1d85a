#pragma once
// The print job's page layout as pure computations: the page geometry in
// device pixels, the bands, grid rows and label places, the header, footer
// and status texts, the page total, the placement of a run of pings on pages
// (split as often as the run needs), the search for the run of a record or
// fix range, and the options with their limits. The job draws what these
// decide; none of them needs a printer.

#include "common/echo_colours.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

namespace print_range {
inline constexpr int kAll = 0;
inline constexpr int kRecords = 1;
inline constexpr int kFixes = 2;
}  // namespace print_range

inline constexpr int kMinStretch = 1;
inline constexpr int kMaxStretch = 5;

// What the options dialog sets (and the headless command line).
struct PrintOptions {
    int range = print_range::kAll;
    std::uint16_t recordFrom = 0;
    std::uint16_t recordTo = 0;
    std::uint16_t fixFrom = 0;
    std::uint16_t fixTo = 0;
    int displayMode = 3;  // 1 HF, 2 LF, 3 overlayed, 4 stacked
    bool colour = false;
    int contrast = 0;
    bool gridText = true;
    int gridChoice = 2;  // 0 none, 1 coarse, 2 fine: kept for the dialog only
    int stretch = 1;
    bool operator==(const PrintOptions&) const = default;
};

// The options held to what the job can use (mode 1-4 else overlayed,
// contrast 0-6, stretch 1-5, range 0-2 else all).
PrintOptions ClampPrintOptions(PrintOptions options);

// The range's To below its From: the refusal, else none.
inline constexpr std::string_view kToBelowFromMessage =
    "The To number is below the From number; choose a range that runs forward.";
std::optional<std::string_view> CheckPrintRange(const PrintOptions& options);

inline constexpr std::string_view kStartAboveMessage =
    "The selected starting record was a higher number than any in the data set! Aborting print job!";
inline constexpr std::string_view kReadErrorMessage = "Error reading data file; terminating print job!";
inline constexpr std::string_view kNoPrinterMessage = "Error: Unable to get printer device context handle";
inline constexpr std::string_view kFixStoreMessage =
    "Insufficient memory to store fix annotation data; terminating print job.";
inline constexpr std::string_view kGridStoreMessage =
    "Insufficient memory to store grid annotation data; terminating print job.";
// A page on which not even one ping or the bands fit (a zero page, or one
// narrower than the stretch factor).
inline constexpr std::string_view kPageTooSmallMessage =
    "The printer's page is too small to print on; terminating print job.";
inline constexpr std::string_view kSettingUpStatus = "Setting up .....";

// The page size in device pixels: the printable area of the device printed
// on (never its resolution in dots per inch).
struct PageGeometry {
    int width = 0;
    int height = 0;
};

// Header and footer are 50 pixels; the bands need at least one row each.
inline constexpr int kPageMargin = 50;
bool PageUsable(const PageGeometry& page, int stretch);

// An echogram band: rows top to bottom (the image fills [top, bottom)).
struct PrintBand {
    int top = 0;
    int bottom = 0;
    int Height() const { return bottom - top; }
};
struct PrintBands {
    std::array<PrintBand, 2> band{};
    int count = 1;
};
// Modes 1-3: one band, rows 50 to H - 50. Stacked: HF from 50 to (H - 50) / 2,
// LF from (H + 50) / 2 to H - 50.
PrintBands BandsOf(int height, int displayMode);

// The grid rows of one band, top to bottom: 11 rows (top, 9 inner rows at
// tenths, bottom) or, stacked, 6 (top, 4 inner rows at fifths, bottom).
struct BandRows {
    std::array<int, 11> row{};
    int count = 0;
};
BandRows GridRowsOf(int height, int displayMode, int band);
// The top of label k of a band: label 0 at the band top + 5, label k at its
// grid row k - 30 (the bottom row is the last).
int LabelTop(const BandRows& rows, int k);

// The footer's top: H - 30, moved up as far as its cell (`cellHeight`
// high) needs to lie wholly on the page.
int FooterTop(int height, int cellHeight);

std::string PageHeaderText(std::string_view lineNumber);  // "Line #: %s"
std::string PageFooterText(int page, int total);          // "Page %d of %d"
std::string PageStatusText(int page, int total);          // "Page %d of %d..."
std::string PrintDocumentName(std::string_view lineNumber);  // "%s_prnt.job"

// Label and annotation text: blue on greyscale prints, black on colour ones.
Rgb PrintTextColour(bool colour);

// Pings a page holds: W / stretch (0 for an unusable page).
int PingsPerPage(int width, int stretch);
// The pages `pings` pings fill, rounded up and at least 1.
int PageTotal(int pings, int stretch, int width);

// One piece of a run placed on pages: `count` pings from run offset `offset`
// at column x of a page; `endsPage` when no further ping fits on that page.
struct RunPiece {
    int x = 0;
    int offset = 0;
    int count = 0;
    bool endsPage = false;
};
struct RunPlacement {
    std::vector<RunPiece> pieces;
    int nextX = 0;  // the next free column after the run (0 after a full page)
};
// Places n pings from column x of a page W wide, `stretch` pixels per ping:
// as many as fit on the current page, the rest split over as many further
// pages as it needs, each from column 0. Nothing is placed on an unusable page.
RunPlacement PlaceRun(int x, int n, int stretch, int width);

// The run of a record or fix range, found ping by ping in data-set order.
// The run starts at the first keyed ping whose key is at least From and ends
// at the first keyed ping from there on whose key is at least To (inclusive),
// or at the last ping of the data set. Pings without a key (no fix) never
// start or end the run but lie inside it.
class RangeRunFinder {
public:
    RangeRunFinder(std::uint16_t from, std::uint16_t to) : m_from(from), m_to(to) {}
    void Visit(int ping, std::optional<std::uint16_t> key);
    // Both ends found: no further ping can change the run.
    bool Done() const { return m_last >= 0; }
    bool Found() const { return m_first >= 0; }
    int First() const { return m_first; }
    // The run's last ping, given the data set's ping total.
    int Last(int totalPings) const { return m_last >= 0 ? m_last : totalPings - 1; }

private:
    std::uint16_t m_from;
    std::uint16_t m_to;
    int m_first = -1;
    int m_last = -1;
};

}  // namespace velmora
