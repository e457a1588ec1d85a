/*
 * Ties the data-set reader, ping store, images, print job and echogram display into Replotra's
 * view. A display buffer m_bufferWidth columns wide holds the pings described by m_place (origin,
 * count, windowStart). Opening places the buffer and reads it, in steps when a progress window is
 * set. Scrolling moves the columns it keeps and reads only the new ones. Resizing either
 * reallocates and re-places the buffer, or just moves the window when it still lies inside the
 * pings already read. Each change ends in Redraw, which repaints. m_bOpen gates scrolling, column
 * lookup and most command states.
 */
#include "replotra/core/replotra_view.h"

#include "common/display_modes.h"
#include "replotra/core/command_ids.h"

#include <algorithm>

namespace velmora {

namespace cmd = replotra_command;

// The reader, print job and display receive m_store and m_images, so those members must be
// declared earlier in the class to be constructed first.
CReplotraView::CReplotraView(Host& host, ReplayProfileValues values, int screenWidth)
    : m_host(host), m_values(values), m_reader(host, m_store, m_images), m_print(host, m_reader, m_images), m_display(m_store, m_images) {
    m_bufferWidth = BufferWidthFor(screenWidth);
    if (!m_images.AllocateDisplay(m_bufferWidth)) {
        m_host.ShowMessage(kDisplayBitmapsMessage, MessageIcon::Warning);
    }
    // Built after the display allocation so that the palette goes into the allocated display
    // image.
    BuildPalette();
    if (!m_images.AllocatePrint()) {
        m_host.ShowMessage(kPrinterBitmapsMessage, MessageIcon::Warning);
    }
}

void CReplotraView::BuildPalette() {
    const ReplaySettings& s = m_values.display;
    CPingImages::BuildPalette(m_images.Display(), s.colour, s.contrast, s.reverseVideo);
}

// A new width reallocates the image and so needs a new palette; the same width keeps the palette
// and only clears the image.
bool CReplotraView::AllocateBuffer(int width) {
    if (width != m_images.Display().width) {
        if (!m_images.AllocateDisplay(width)) {
            m_host.ShowMessage(kDisplayBitmapsMessage, MessageIcon::Warning);
            return false;
        }
        BuildPalette();
    } else {
        m_images.Display().Clear();
    }
    m_bufferWidth = width;
    return true;
}

// A second open is refused here, while OpenPath itself closes an open data set first.
bool CReplotraView::FileOpen() {
    if (m_bOpen) {
        return false;
    }
    // Cancel fails without a message.
    const std::optional<std::string> path = m_reader.ChooseDataSetFile();
    return path && OpenPath(*path, std::nullopt);
}

bool CReplotraView::OpenPath(const std::string& path, std::optional<int> firstDisplayed) {
    if (m_bOpen) {
        FileClose();
    }
    if (!m_reader.OpenDataSet(path)) {
        return false;
    }
    WaitScope wait(m_host);
    if (!m_reader.ScanDataSet()) {
        return false;
    }
    m_pingsRead = 0;
    // The planes are cleared so that nothing of an earlier data set shows; a
    // view wider than half the buffer gets a buffer twice its width.
    const int width = 2 * m_clientWidth > m_bufferWidth ? BufferWidthFor(m_clientWidth) : m_bufferWidth;
    // A zero-width display image can hold no pings.
    if (!AllocateBuffer(width) || m_images.Display().width <= 0) {
        return false;
    }
    // Without a requested first ping, the reader's FirstPingOfSelectedFile is used. On failure the
    // reader is closed, so it never stays open while m_bOpen is false.
    if (!PlaceAndRead(firstDisplayed.value_or(m_reader.FirstPingOfSelectedFile()), true)) {
        m_reader.Close();
        return false;
    }
    m_bOpen = true;
    Redraw();
    return true;
}

bool CReplotraView::PlaceAndRead(int firstDisplayed, bool showProgress) {
    m_place = PlaceBuffer(m_bufferWidth, m_reader.TotalPings(), m_clientWidth, firstDisplayed);
    if (!m_store.Allocate(m_place.count)) {
        return false;
    }
    OpenProgress* progress = showProgress ? m_pProgress : nullptr;
    if (!progress) {
        // Without a progress window, the whole placement is read in one call.
        return ReadRange(0, m_place.count, m_place.origin);
    }
    // Read in steps; Cancel between two steps ends the opening.
    progress->Begin(m_place.count);
    bool ok = true;
    // For example, with 1000 pings and a step of 250, reads start at columns 0, 250, 500 and 750.
    // A failed read also ends the loop.
    for (int done = 0; ok && done < m_place.count; done += kPingsPerProgressStep) {
        if (!progress->Step(done)) {
            ok = false;
            break;
        }
        const int count = std::min(kPingsPerProgressStep, m_place.count - done);
        ok = ReadRange(done, count, m_place.origin + done);
    }
    progress->End();
    return ok;
}

bool CReplotraView::ReadRange(int column, int count, int firstPing) {
    // This counts the pings requested, including those of a read that fails.
    m_pingsRead += count;
    return m_reader.ReadPingRange(column, count, firstPing);
}

void CReplotraView::FileClose() {
    // Cleared first, so anything run during the close already sees the view as closed.
    m_bOpen = false;
    m_reader.Close();
    m_display.Clear(false);
    m_host.Repaint();
}

bool CReplotraView::Scroll(ScrollCommand command) {
    if (!m_bOpen) {
        return false;
    }
    // A plan that does not act leaves the view as it is and returns false.
    const ScrollPlan plan = PlanScroll(command, m_place, m_reader.TotalPings(), m_clientWidth);
    if (!plan.acts) {
        return false;
    }
    if (plan.Reloads()) {
        WaitScope wait(m_host);
        // The pings the buffer keeps move whole; only the new ones are read.
        m_store.MoveColumns(plan.moveTo, plan.moveFrom, plan.moveCount);
        m_images.Display().MoveColumns(plan.moveTo, plan.moveFrom, plan.moveCount);
        m_place.origin = plan.origin;
        m_place.windowStart = plan.windowStart;
        ReadRange(plan.readColumn, plan.readCount, plan.readFirstPing);
    }
    // A plan with no reload only shifts the window across pings already in the buffer.
    m_place.windowStart = plan.windowStart;
    m_place.origin = plan.origin;
    Redraw();
    return true;
}

void CReplotraView::Resize(int clientWidth, int clientHeight) {
    // Negative sizes are held at 0 for the view's own width and height.
    m_clientWidth = std::max(clientWidth, 0);
    m_clientHeight = std::max(clientHeight, 0);
    m_display.Resize(clientWidth, clientHeight);
    if (!m_bOpen) {
        m_display.Clear(m_values.display.reverseVideo);
        return;
    }
    WaitScope wait(m_host);
    // The same widening rule as in OpenPath.
    const int wanted = 2 * m_clientWidth > m_bufferWidth ? BufferWidthFor(m_clientWidth) : m_bufferWidth;
    const BufferPlace before = m_place;
    if (wanted != m_bufferWidth) {
        if (!AllocateBuffer(wanted)) {
            // With no buffer the view can show nothing, so it is treated as closed.
            m_bOpen = false;
            m_display.Clear(m_values.display.reverseVideo);
            return;
        }
        PlaceAndRead(before.windowStart);
    } else {
        const BufferPlace place = PlaceBuffer(m_bufferWidth, m_reader.TotalPings(), m_clientWidth, before.windowStart);
        // The new window fits within the pings already read, so only windowStart changes and
        // nothing is read. For example, with origin 100, count 1024, window start 600 and a
        // 500-wide view: 1100 ≤ 1124, so the window is inside.
        const bool inside = place.windowStart >= before.origin &&
                            place.windowStart + std::min(m_clientWidth, place.count) <= before.origin + before.count;
        if (inside) {
            m_place.windowStart = place.windowStart;
        } else {
            PlaceAndRead(before.windowStart);
        }
    }
    Redraw();
}

// A copy of the placement, sizes and settings that the display draws from.
DisplayFrame CReplotraView::Frame() const {
    DisplayFrame frame;
    frame.place = m_place;
    frame.clientWidth = m_clientWidth;
    frame.clientHeight = m_clientHeight;
    frame.settings = m_values.display;
    frame.annotation = m_values.annotation;
    return frame;
}

void CReplotraView::Redraw() {
    if (!m_bOpen) {
        m_display.Clear(m_values.display.reverseVideo);
    } else {
        WaitScope wait(m_host);
        m_display.Redraw(Frame());
    }
    m_host.Repaint();
}

void CReplotraView::SetContrast(int contrast) {
    // The palette is rebuilt before Redraw so the new contrast shows.
    m_values.display.contrast = ClampContrast(contrast);
    BuildPalette();
    Redraw();
}

void CReplotraView::SetDisplaySettings(const ReplaySettings& settings) {
    m_values.display = settings;
    m_values.display.displayMode = ClampDisplayMode(settings.displayMode);
    m_values.display.contrast = ClampContrast(settings.contrast);
    BuildPalette();
    Redraw();
}

void CReplotraView::SetAnnotation(const AnnotationItems& items) {
    m_values.annotation = items;
    Redraw();
}

// Stores the state only: it triggers no redraw and no palette change.
void CReplotraView::SetDataWindow(DataWindowKind kind, const DataWindowState& state) {
    m_values.windows[static_cast<std::size_t>(kind)] = state;
}

std::optional<int> CReplotraView::ColumnAt(int x) const {
    if (!m_bOpen) {
        return std::nullopt;
    }
    const int c = ColumnAtViewX(m_place, x);
    if (c < 0) {
        return std::nullopt;
    }
    return c;
}

// The window lambda sets the first member from whether a data set is open and the second from that
// window's active switch. The other ids set the second member false. Save to Bitmap is always
// {false, false}, and an unknown id gives none.
std::optional<ReplayCommandState> CReplotraView::CommandState(int id) const {
    const auto window = [&](DataWindowKind kind) {
        return ReplayCommandState{m_bOpen, m_values.windows[static_cast<std::size_t>(kind)].active};
    };
    switch (id) {
        case cmd::kFileOpen: return ReplayCommandState{!m_bOpen, false};
        case cmd::kFileClose:
        case cmd::kDisplayContrast:
        case cmd::kDisplaySettings:
        case cmd::kEventAnnotation:
        case cmd::kLineLeft:
        case cmd::kLineRight:
        case cmd::kPageLeft:
        case cmd::kPageRight:
        case cmd::kPrint:
        case cmd::kRecorderSendData: return ReplayCommandState{m_bOpen, false};
        case cmd::kSaveToBitmap: return ReplayCommandState{false, false};
        case cmd::kRecorderSetup:
        case cmd::kPrintSetup:
        case cmd::kExit:
        case cmd::kAbout:
        case cmd::kHelpTopics:
        case cmd::kContextHelp:
        case cmd::kFileNew: return ReplayCommandState{true, false};
        case cmd::kLfChannelData: return window(DataWindowKind::Lf);
        case cmd::kHfChannelData: return window(DataWindowKind::Hf);
        case cmd::kParameterData: return window(DataWindowKind::Parameter);
        default: return std::nullopt;
    }
}

}  // namespace velmora
