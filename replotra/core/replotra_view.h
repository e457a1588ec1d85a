#pragma once
// CReplotraView: Replotra's view without its window. It owns the ping images,
// the ping store, the data-set reader and the echo display, keeps the
// ping-buffer geometry and the settings, and carries out the commands; the Qt
// shell and the headless front end drive it and show its image.

#include "common/profile.h"
#include "platform/host/host.h"
#include "replotra/core/data_set_reader.h"
#include "replotra/core/data_window_texts.h"
#include "replotra/core/echo_display.h"
#include "replotra/core/open_progress.h"
#include "replotra/core/ping_buffer.h"
#include "replotra/core/ping_images.h"
#include "replotra/core/ping_store.h"
#include "replotra/core/print_job.h"
#include "replotra/core/replay_settings.h"

#include <optional>
#include <string>

namespace velmora {

inline constexpr std::string_view kDisplayBitmapsMessage =
    "Insufficient memory resources to allocate for display bitmaps";

struct ReplayCommandState {
    bool enabled = false;
    bool checked = false;
};

class CReplotraView {
public:
    // `screenWidth` fixes the ping-buffer width (twice the screen).
    CReplotraView(Host& host, ReplayProfileValues values, int screenWidth);

    // Opening: the file chooser, or a given path. On success the data set is
    // scanned, the buffer placed and read and the image redrawn.
    bool FileOpen();
    bool OpenPath(const std::string& path, std::optional<int> firstDisplayed = std::nullopt);
    void FileClose();
    bool IsOpen() const { return m_bOpen; }

    // Line/Page Left/Right; false when the command did nothing.
    bool Scroll(ScrollCommand command);
    // Records the view's size and redraws (a view wider than half the buffer
    // reallocates it and re-places the pings).
    void Resize(int clientWidth, int clientHeight);

    void SetContrast(int contrast);
    void SetDisplaySettings(const ReplaySettings& settings);
    void SetAnnotation(const AnnotationItems& items);
    void SetDataWindow(DataWindowKind kind, const DataWindowState& state);

    // The command's enabling and check mark; none for an unknown command.
    std::optional<ReplayCommandState> CommandState(int commandId) const;

    // The buffer column under view x, or none (no data set, left of the view, past the pings).
    std::optional<int> ColumnAt(int x) const;
    ChannelWindowTexts ChannelTexts(int column, bool lf) const { return MakeChannelWindowTexts(m_store, column, lf); }
    ParameterWindowTexts ParameterTexts(int column) const { return MakeParameterWindowTexts(m_store, column); }

    // Where the opening reports its progress; none: no progress shown.
    void SetProgress(OpenProgress* progress) { m_pProgress = progress; }

    void Redraw();
    const QImage& Image() const { return m_display.Image(); }
    const ReplayProfileValues& Values() const { return m_values; }
    const BufferPlace& Place() const { return m_place; }
    int BufferWidth() const { return m_bufferWidth; }
    int TotalPings() const { return m_bOpen ? m_reader.TotalPings() : 0; }
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }
    const CPingStore& Store() const { return m_store; }
    const CPingImages& Images() const { return m_images; }
    // The 512-column planes the jobs read into.
    PlaneSet& JobPlanes() { return m_images.Print(); }
    CDataSetReader& Reader() { return m_reader; }
    CPrintJob& PrintJob() { return m_print; }
    // How many pings were read since the data set was opened (reloads included).
    long long PingsRead() const { return m_pingsRead; }

private:
    bool AllocateBuffer(int width);
    void BuildPalette();
    bool PlaceAndRead(int firstDisplayed, bool showProgress = false);
    bool ReadRange(int column, int count, int firstPing);
    DisplayFrame Frame() const;

    Host& m_host;
    ReplayProfileValues m_values;
    CPingImages m_images;
    CPingStore m_store;
    CDataSetReader m_reader;
    CPrintJob m_print;
    CEchoDisplay m_display;

    bool m_bOpen = false;
    int m_bufferWidth = 0;
    BufferPlace m_place;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    long long m_pingsRead = 0;
    OpenProgress* m_pProgress = nullptr;
};

}  // namespace velmora
