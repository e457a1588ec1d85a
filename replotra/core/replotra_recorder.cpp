/*
 * Runs Replotra's Send Data job and keeps the recorder's settings. The constructor allocates a fix
 * item and a label item for each of the kPrintPlaneWidth columns, plus the job's own store. A
 * failed allocation only warns: CollectFixTexts, CollectLabelTexts and SendColumn skip a null item
 * buffer, and RecorderJob refuses to start on a narrow store. For each file, RecorderJob reads the
 * pings into the planes and store, fills the fix and label items for those columns, and then calls
 * SendColumn once per ping. SendColumn copies that column of both planes, sets the labels and fix
 * text, and has the recorder build and process one line. Every exit after the start goes through
 * `finish`, which releases the port, ends the progress window and clears m_bRunning.
 */
#include "replotra/core/replotra_recorder.h"

#include "replotra/core/echo_display.h"
#include "replotra/core/replotra_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace velmora {

namespace {

// Pending window messages handed out before each ping, so Cancel and
// repainting work while the job runs on the window's thread.
constexpr int kMessagesPerPing = 4;

}  // namespace

// For example, ping 3 of 200 gives "Ping 3 of 200...". The 48-byte buffer holds even two int
// minimums with the fixed words.
std::string RecorderPingStatus(int ping, int total) {
    char text[48];
    std::snprintf(text, sizeof text, "Ping %d of %d...", ping, total);
    return text;
}

CReplotraRecorder::CReplotraRecorder(Host& host, MonotonicClock& clock) : m_host(host), m_Recorder(host, clock) {
    // With nothrow new, a failed allocation gives a null pointer instead of throwing, so the
    // recorder is still built.
    m_pFix.reset(new (std::nothrow) RecorderFixItem[kPrintPlaneWidth]);
    if (!m_pFix) m_host.ShowMessage(kRecorderFixStoreMessage, MessageIcon::Warning);
    m_pLabels.reset(new (std::nothrow) RecorderLabelItem[kPrintPlaneWidth]);
    if (!m_pLabels) m_host.ShowMessage(kRecorderLabelStoreMessage, MessageIcon::Warning);
    if (!m_Store.Allocate(kPrintPlaneWidth)) {
        m_host.ShowMessage(kPrinterBitmapsMessage, MessageIcon::Warning);
    }
}

void CReplotraRecorder::ApplySettings(const RecorderSettings& settings) {
    m_Recorder.SetUnitType(settings.unitType);
    m_Recorder.SetPortFlag(settings.portFlag);
    m_Recorder.SetContrast(settings.contrast);
    m_Recorder.SetDisplayMode(settings.displayMode);
    m_Recorder.SetGridSize(settings.gridSize);
}

RecorderSettings CReplotraRecorder::Settings() const {
    RecorderSettings s;
    s.unitType = m_Recorder.UnitType();
    s.portFlag = m_Recorder.PortFlag();
    s.contrast = m_Recorder.Contrast();
    s.displayMode = m_Recorder.DisplayMode();
    s.gridSize = m_Recorder.GridSize();
    return s;
}

bool CReplotraRecorder::Init() {
    // With no model chosen there is nothing to send, and this counts as success.
    if (m_Recorder.UnitType() == recorder_unit::kNone) return true;
    const bool ok = m_Recorder.InitRecorder();
    // The port is taken again by the next output (a job or the next setup).
    m_Recorder.ReleasePort();
    return ok;
}

// Model and port are set before Init, so Init decides on the new model.
bool CReplotraRecorder::Setup(int unitType, int portFlag, bool printTestBlock) {
    m_Recorder.SetUnitType(unitType);
    m_Recorder.SetPortFlag(portFlag);
    if (printTestBlock) m_Recorder.RequestTestBlock();
    return Init();
}

void CReplotraRecorder::SetOptions(int displayMode, int contrast, int gridSize) {
    // A mode outside 1 to 4 becomes 3, overlayed. Contrast and grid size go through as given.
    m_Recorder.SetDisplayMode(displayMode >= 1 && displayMode <= 4 ? displayMode : 3);
    m_Recorder.SetContrast(contrast);
    m_Recorder.SetGridSize(gridSize);
}

void CReplotraRecorder::CollectFixTexts(const CPingStore& store, int count, const AnnotationItems& items) {
    if (!m_pFix) return;
    // Capping at the store's columns and at kPrintPlaneWidth keeps j inside m_pFix and inside the
    // store.
    count = std::min({count, store.Columns(), kPrintPlaneWidth});
    for (int j = 0; j < count; ++j) {
        RecorderFixItem& item = m_pFix[static_cast<std::size_t>(j)];
        // Cleared first, so a column with no event source keeps an empty text. The copy is capped
        // at kFixTextBytes, so the extra last byte stays zero.
        item.text.fill(0);
        item.start = store.Record(j).EventSource();
        if (item.start == 0) continue;
        // Sources 2 and 5 carry their own text; the others the annotation the screen shows.
        const AnnotationText text = ReplayAnnotation(store, j, items);
        std::memcpy(item.text.data(), text.chars.data(), std::min<std::size_t>(text.length, kFixTextBytes));
    }
}

void CReplotraRecorder::CollectLabelTexts(const CPingStore& store, int count) {
    if (!m_pLabels) return;
    count = std::min({count, store.Columns(), kPrintPlaneWidth});
    for (int j = 0; j < count; ++j) {
        RecorderLabelItem& item = m_pLabels[static_cast<std::size_t>(j)];
        const PingRecordView record = store.Record(j);
        const std::uint32_t start = record.WindowStart();
        const std::uint32_t end = record.WindowEnd();
        item.start = 0;
        // The flag is 1 only where the window differs from the previous column's, including the
        // last column of the previous file in the same job. For example, windows A, A, B at the
        // start of a job give flags 1, 0, 1. Labels are made for every column either way.
        if (!m_bLastKnown || start != m_LastStart || end != m_LastEnd) {
            item.start = 1;
            m_LastStart = start;
            m_LastEnd = end;
            m_bLastKnown = true;
        }
        item.labels = MakeRecorderLabels(start, end, record.Units());
    }
}

bool CReplotraRecorder::SendColumn(const PlaneSet& planes, int j) {
    // The planes are stored row by row, `w` wide, so row r of column j lies at r * w + j;
    // m_Hf.size() rows are copied.
    const auto w = static_cast<std::size_t>(planes.width);
    for (std::size_t r = 0; r < m_Hf.size(); ++r) {
        m_Hf[r] = planes.hf[r * w + static_cast<std::size_t>(j)];
        m_Lf[r] = planes.lf[r * w + static_cast<std::size_t>(j)];
    }
    if (m_pLabels) {
        const RecorderLabelItem& labels = m_pLabels[static_cast<std::size_t>(j)];
        m_Recorder.SetLabels(labels.labels);
        m_Recorder.SetLabelStart(labels.start == 1);
    }
    if (m_pFix) {
        const RecorderFixItem& fix = m_pFix[static_cast<std::size_t>(j)];
        if (fix.start != 0) m_Recorder.StartFix(fix.text.data());
    }
    m_Recorder.BuildSampleLine(m_Hf, m_Lf, m_Store.Selector(j));
    // A false result makes RecorderJob end with RecorderFailed.
    if (!m_Recorder.ProcessLine()) return false;
    // Only lines processed while the recorder's Layout() is nonzero are counted.
    if (m_Recorder.Layout() != 0) ++m_LinesSent;
    return true;
}

RecorderJobResult CReplotraRecorder::RecorderJob(CDataSetReader& reader, PlaneSet& planes,
                                                 const AnnotationItems& items, RecorderJobProgress* progress) {
    // The m_bRunning check refuses a second job started from a message dispatched during this one.
    if (m_bRunning || !reader.IsOpen()) return RecorderJobResult::NotReady;
    if (m_Recorder.UnitType() == recorder_unit::kNone) {
        m_host.ShowMessage(kRecorderNoneMessage, MessageIcon::Warning);
        return RecorderJobResult::NotReady;
    }
    // Each file's pings go into the first kPrintPlaneWidth columns of the planes and store, so
    // both must be at least that wide.
    if (planes.width < kPrintPlaneWidth || m_Store.Columns() < kPrintPlaneWidth) {
        m_host.ShowMessage(kPrinterBitmapsMessage, MessageIcon::Warning);
        return RecorderJobResult::NotReady;
    }
    m_bRunning = true;
    m_LinesSent = 0;
    // Every job starts with the labels of its first ping, also when the last
    // job ended on the same window.
    m_bLastKnown = false;
    // `total` covers the whole data set, so the status counts across files rather than per file.
    const int total = reader.TotalPings();
    if (progress) progress->Begin(total);
    const auto status = [&](std::string_view text, int done) { return !progress || progress->Status(text, done); };
    const auto finish = [&](RecorderJobResult result) {
        // The port is claimed for the job and given back at its end.
        m_Recorder.ReleasePort();
        if (progress) progress->End();
        m_bRunning = false;
        return result;
    };
    // Cancel at "Setting up" ends the job before any file is read.
    if (!status(kRecorderSettingUp, 0)) return finish(RecorderJobResult::Cancelled);

    const std::span<const VmbDataSetFile> files = reader.Reader().Files();
    int sent = 0;
    for (int f = 0; f < static_cast<int>(files.size()); ++f) {
        m_host.DispatchOnePending();
        // Cancel is looked at between files too; the status line stays.
        if (!status(sent == 0 ? std::string(kRecorderSettingUp) : RecorderPingStatus(sent, total), sent)) {
            return finish(RecorderJobResult::Cancelled);
        }
        // The count is capped at the columns the planes and store hold.
        const int count = std::min(files[static_cast<std::size_t>(f)].pingCount, kPrintPlaneWidth);
        if (!reader.ReadFilePings(f, count, 0, 0, planes, m_Store)) {
            m_host.ShowMessage(kRecorderReadErrorMessage, MessageIcon::Warning);
            return finish(RecorderJobResult::ReadError);
        }
        CollectFixTexts(m_Store, count, items);
        CollectLabelTexts(m_Store, count);
        for (int j = 0; j < count; ++j) {
            // Up to kMessagesPerPing messages are dispatched; the loop stops early once none is
            // pending.
            for (int k = 0; k < kMessagesPerPing && m_host.DispatchOnePending(); ++k) {
            }
            // The line names the ping about to be sent (sent + 1), while `done` reports those
            // already sent.
            if (!status(RecorderPingStatus(sent + 1, total), sent)) return finish(RecorderJobResult::Cancelled);
            if (!SendColumn(planes, j)) return finish(RecorderJobResult::RecorderFailed);
            ++sent;
        }
    }
    return finish(RecorderJobResult::Done);
}

}  // namespace velmora
