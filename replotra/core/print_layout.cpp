/*
 * Holds the page-layout arithmetic of printing, free of any device: option clamping, the range
 * check, band and grid-row positions, header and footer text, and the split of a file's pings
 * across pages. Every position is a device pixel on a page W wide and H high, with kPageMargin, 50
 * pixels as the band comments give it, around the bands.
 */
#include "replotra/core/print_layout.h"

#include "common/display_modes.h"
#include "replotra/core/replay_settings.h"

#include <algorithm>
#include <cstdio>

namespace velmora {

PrintOptions ClampPrintOptions(PrintOptions o) {
    o.displayMode = ClampDisplayMode(o.displayMode);
    o.contrast = ClampContrast(o.contrast);
    o.stretch = std::clamp(o.stretch, kMinStretch, kMaxStretch);
    // A range outside kAll to kFixes falls back to All.
    if (o.range < print_range::kAll || o.range > print_range::kFixes) {
        o.range = print_range::kAll;
    }
    o.gridChoice = std::clamp(o.gridChoice, 0, 2);
    return o;
}

std::optional<std::string_view> CheckPrintRange(const PrintOptions& o) {
    // To equal to From passes, making a run of one key.
    if ((o.range == print_range::kRecords && o.recordTo < o.recordFrom) ||
        (o.range == print_range::kFixes && o.fixTo < o.fixFrom)) {
        return kToBelowFromMessage;
    }
    return std::nullopt;
}

bool PageUsable(const PageGeometry& page, int stretch) {
    // Stacked bands are (H - 150) / 2 high: at least one row each.
    return stretch > 0 && page.width >= stretch && page.height >= 3 * kPageMargin + 2;
}

PrintBands BandsOf(int height, int displayMode) {
    PrintBands bands;
    if (displayMode == replay_mode::kStacked) {
        bands.count = 2;
        // For H = 1150 the bands are rows 50-550 and 600-1100, with a 50-row gap between them.
        bands.band[0] = {kPageMargin, (height - kPageMargin) / 2};
        bands.band[1] = {(height + kPageMargin) / 2, height - kPageMargin};
    } else {
        bands.band[0] = {kPageMargin, height - kPageMargin};
    }
    return bands;
}

BandRows GridRowsOf(int height, int displayMode, int band) {
    BandRows rows;
    const PrintBand b = BandsOf(height, displayMode).band[static_cast<std::size_t>(band)];
    const int parts = displayMode == replay_mode::kStacked ? 5 : 10;
    // Modes 1-3 divide H - 100; stacked divides each band's (H - 150) / 2.
    const int span = displayMode == replay_mode::kStacked ? (height - 3 * kPageMargin) / 2 : height - 2 * kPageMargin;
    rows.count = parts + 1;
    rows.row[0] = b.top;
    for (int k = 1; k < parts; ++k) {
        // Multiplying before dividing keeps the rounding to one step: stacked H = 1150, band 1 has
        // span 500 and rows 600, 700, 800, 900, 1000.
        rows.row[static_cast<std::size_t>(k)] = b.top + span * k / parts;
    }
    // The last row is pinned to the band bottom, so rounding in span never leaves the last line
    // short of the band's edge.
    rows.row[static_cast<std::size_t>(parts)] = b.bottom;
    return rows;
}

int LabelTop(const BandRows& rows, int k) {
    // The top label sits 5 rows below its line; the others end just above theirs, 30 rows being
    // the text cell height.
    return k == 0 ? rows.row[0] + 5 : rows.row[static_cast<std::size_t>(k)] - 30;
}

// The footer sits no lower than 30 rows above the bottom, and higher when its cell is taller.
int FooterTop(int height, int cellHeight) { return std::min(height - 30, height - cellHeight); }

std::string PageHeaderText(std::string_view lineNumber) { return "Line #: " + std::string(lineNumber); }

std::string PageFooterText(int page, int total) {
    char text[48];
    std::snprintf(text, sizeof text, "Page %d of %d", page, total);
    return text;
}

std::string PageStatusText(int page, int total) { return PageFooterText(page, total) + "..."; }

std::string PrintDocumentName(std::string_view lineNumber) { return std::string(lineNumber) + "_prnt.job"; }

Rgb PrintTextColour(bool colour) { return colour ? echo_colour::kBlack : echo_colour::kBlue; }

int PingsPerPage(int width, int stretch) { return stretch > 0 && width >= stretch ? width / stretch : 0; }

int PageTotal(int pings, int stretch, int width) {
    const int perPage = PingsPerPage(width, stretch);
    if (perPage <= 0 || pings <= 0) {
        // Even an empty run counts as one page, so the footer still reads "Page 1 of 1".
        return 1;
    }
    // Rounded up: 1000 pings at 600 per page give 2 pages.
    return std::max(1, (pings + perPage - 1) / perPage);
}

RunPlacement PlaceRun(int x, int n, int stretch, int width) {
    RunPlacement placement;
    placement.nextX = x;
    if (PingsPerPage(width, stretch) <= 0 || n <= 0) {
        return placement;
    }
    int offset = 0;
    while (offset < n) {
        // A page with no room for one more ping was ended by the piece before.
        const int room = (width - x) / stretch;
        const int count = std::min(room, n - offset);
        RunPiece piece{x, offset, count, false};
        x += count * stretch;
        offset += count;
        piece.endsPage = width - x < stretch;
        if (piece.endsPage) {
            x = 0;
        }
        placement.pieces.push_back(piece);
    }
    placement.nextX = x;
    return placement;
}

void RangeRunFinder::Visit(int ping, std::optional<std::uint16_t> key) {
    // Pings with no key are passed over, and nothing changes once the finder is done.
    if (Done() || !key) {
        return;
    }
    // The first keyed ping at or above From starts the run; later keys below From do not undo it.
    if (m_first < 0) {
        if (*key < m_from) {
            return;
        }
        m_first = ping;
    }
    // Any keyed ping from the start on with a key at or above To is taken as last, a later one
    // replacing an earlier; one ping may be both first and last.
    if (*key >= m_to) {
        m_last = ping;
    }
}

}  // namespace velmora
