/*
 * Drives the display for each decoded ping and carrier block. ProcessNewPing decodes the record,
 * feeds the dialogs and recorder, draws either the scope or one echogram column, then records the
 * line files. An echogram column gets grid dots, overlays, event line and cursor, and the scale is
 * relabelled only when the shown window or pinger mode changes. The scope redraws its whole
 * surface on each ping. Until OnSize runs, the surfaces are 0 x 0 and all drawing is dropped.
 */
#include "bathyra/echo/process_echo_data.h"

#include <algorithm>

#include "bathyra/echo/overlays.h"
#include "bathyra/echo/scope_mapping.h"

namespace velmora {

namespace {

// The annotation stands this far left of its event line, beside it.
constexpr int kAnnotationOffset = 11;
// Events in columns up to this one draw no text (it would not fit).
constexpr int kLastColumnWithoutText = 10;
// The embedded grid text waits this many pings per character of the last label.
constexpr int kPingsPerLabelChar = 8;

}  // namespace

CProcessEchoData::CProcessEchoData(CDataSubs& data, const DisplaySettings& settings, CPingDIB& dib,
                                   EchogramSurfaces& surfaces, EchoHandOver& handOver)
    : m_data(data), m_settings(settings), m_dib(dib), m_surfaces(surfaces), m_handOver(handOver) {}

void CProcessEchoData::SetAnnotation(std::string_view text) {
    m_Annotation = AnnotationText{};
    // Longer text is cut to kAnnotationMax characters. The struct is reset first so that no old
    // characters follow the new ones.
    m_Annotation.length = std::min(text.size(), kAnnotationMax);
    std::copy_n(text.data(), m_Annotation.length, m_Annotation.chars.data());
}

void CProcessEchoData::ProcessNewPing() {
    m_data.DecodePingRecord();
    // The published depths and heave are taken right after decoding, before the dialogs refresh.
    m_Published = {m_data.HfDepth(), m_data.LfDepth(), m_data.Heave()};
    m_handOver.RefreshPingDialogs();

    // The annotation is made for every event, whatever the display shows and
    // wherever the event falls on it, so that the recorder gets each one.
    if (m_data.EventSource() != 0) {
        const AnnotationValues values{m_data.Layout(), m_data.HfDepth(), m_data.LfDepth(), m_data.Heave()};
        m_Annotation = BuildAnnotationText(m_data.Record(), values, m_settings.annotation);
        m_handOver.RecorderAnnotationWaiting(m_Annotation.View());
    }

    // None and the carrier modes draw nothing, but the line files and the recorder below still get
    // the ping.
    if (IsScopeMode(m_settings.mode)) {
        UpdateScope();
    } else if (!DrawsNothing(m_settings.mode)) {
        UpdateEchogram();
    }

    // The line files first: the recorder's handshake dispatches window
    // messages, and the record must be on file before anything else can run.
    RecordLineFiles();
    if (m_handOver.RecorderPrinting()) {
        m_handOver.RecorderPing();
    }
}

void CProcessEchoData::RecordLineFiles() {
    const RemoteControlSwitches remote = m_handOver.RemoteControl();
    const bool recording = m_handOver.LineRecording();
    if (!remote.active) {
        if (recording) {
            // Outside remote control, line recording writes both the binary and the ASCII data. In
            // remote control, the switches choose each one, and recent depths are written even
            // when no line is being recorded.
            m_handOver.RecordBinaryData(m_data.Record().Bytes());
            m_handOver.RecordAsciiData();
        }
        return;
    }
    if (remote.recentDepths) {
        m_handOver.RecordRecentDepths();
    }
    if (recording) {
        if (remote.binary) {
            m_handOver.RecordBinaryData(m_data.Record().Bytes());
        }
        if (remote.ascii) {
            m_handOver.RecordAsciiData();
        }
    }
}

void CProcessEchoData::ProcessNewLfCarrierData() {
    // The length check is told whether carrier data is supported. The record is filed only while a
    // line is being recorded.
    m_data.CheckLfCarrierLength(m_handOver.LfCarrierSupported());
    if (m_handOver.LineRecording()) {
        m_handOver.RecordLfCarrier(m_data.LfCarrier());
    }
}

void CProcessEchoData::ProcessNewHfCarrierData() {
    m_data.CheckHfCarrierLength(m_handOver.HfCarrierSupported());
    if (m_handOver.LineRecording()) {
        m_handOver.RecordHfCarrier(m_data.HfCarrier());
    }
}

// ---------------------------------------------------------------- echogram

void CProcessEchoData::UpdateEchogram() {
    m_dib.FillColumn();
    // PlaceColumn fixes m_CurrentColumn for every draw below. It wraps a column left past a
    // narrowed surface to 0, or scrolls the ring and takes the rightmost column.
    PlaceColumn();
    m_surfaces.StretchColumn(m_CurrentColumn, m_dib.Rows(), m_dib.Stride(), m_dib.Colours());
    m_GridPositions = ComputeGridPositions(m_surfaces.ClientHeight());
    SetGridPixels();

    const ShownWindow ping{m_data.WindowStart(), m_data.WindowEnd(), m_data.PingerMode()};
    // When the window and pinger mode match what the scale shows, only the embedded-text countdown
    // runs. Otherwise the strip is relabelled, which restarts the countdown.
    if (ping == m_Shown) {
        if (m_EmbeddedTextPending && m_settings.embeddedGridText) {
            --m_EmbeddedTextCountdown;
            if (m_EmbeddedTextCountdown < 1) {
                m_EmbeddedTextPending = false;
                // The text starts as many columns back as the countdown ran, which is the column
                // where the relabel happened, with or without scrolling. For example, a
                // 3-character label 10 waits 24 pings and starts 24 columns left. A start before
                // column 0 drops the text, since pending is already cleared.
                const int x = m_CurrentColumn - kPingsPerLabelChar * static_cast<int>(m_Labels[10].size());
                if (x >= 0) {
                    m_surfaces.DrawEmbeddedText(x, m_Labels, m_GridPositions,
                                                m_settings.mode == display_mode::kStacked);
                }
            }
        }
    } else {
        Relabel();
    }

    if (m_data.PingerMode() == 0) {
        DrawOverlays();
    }
    // The event line comes after the grid and overlays, so it covers them in this column.
    if (m_data.EventSource() != 0) {
        DrawEvent();
    }
    // With scrolling, the column is always the rightmost one, so no cursor is drawn.
    if (!m_settings.scroll) {
        AdvanceCursor();
    }
    m_handOver.Invalidate();
}

void CProcessEchoData::PlaceColumn() {
    const int width = m_surfaces.EchogramWidth();
    if (!m_settings.scroll) {
        if (m_CurrentColumn >= width) {
            m_CurrentColumn = 0;
        }
    } else {
        m_surfaces.ScrollLeft();
        // For a 0 x 0 surface this is -1, and every surface call then drops its drawing.
        m_CurrentColumn = width - 1;
    }
    m_PreviousColumn = m_CurrentColumn;
}

void CProcessEchoData::SetGridPixels() {
    m_GridToggle = !m_GridToggle;
    const bool stacked = m_settings.mode == display_mode::kStacked;
    for (std::size_t line = 0; line < kGridLines; ++line) {
        if (GridPixelSet(line, m_GridToggle, stacked)) {
            m_surfaces.SetPixel(m_CurrentColumn, m_GridPositions[line], echo_colour::kBlue);
        }
    }
}

void CProcessEchoData::DrawOverlays() {
    OverlayInput input;
    input.clientHeight = m_surfaces.ClientHeight();
    input.windowStart = m_data.WindowStart();
    input.windowEnd = m_data.WindowEnd();
    input.mode = m_settings.mode;
    input.layout = m_data.Layout();
    input.hfDepth = m_data.HfDepth();
    input.lfDepth = m_data.LfDepth();
    input.heave = m_data.Heave();
    input.heaveIndicator = m_settings.heaveOverlay;
    input.corrected = m_settings.correctedOverlay;
    input.uncorrected = m_settings.uncorrectedOverlay;
    input.colour = m_settings.colour;
    input.reverseVideo = m_settings.reverseVideo;
    const OverlayMarks marks = ComputeOverlayMarks(input);
    for (std::size_t i = 0; i < marks.count; ++i) {
        m_surfaces.SetPixel(m_CurrentColumn, marks.marks[i].y, marks.marks[i].colour);
    }
}

void CProcessEchoData::DrawEvent() {
    m_surfaces.VerticalLine(m_CurrentColumn, 0, m_surfaces.ClientHeight(), echo_colour::kRed);
    // Columns 0 to 10 get only the line, because the text would start at column - 11, left of the
    // surface.
    if (m_CurrentColumn > kLastColumnWithoutText) {
        m_surfaces.DrawAnnotation(m_CurrentColumn - kAnnotationOffset, m_Annotation.View());
    }
}

void CProcessEchoData::AdvanceCursor() {
    ++m_CurrentColumn;
    if (m_CurrentColumn >= m_surfaces.EchogramWidth()) {
        m_CurrentColumn = 0;
    }
    // The cursor is a full-height line in the next column, black or white against the background;
    // the next ping's column overwrites it.
    const Rgb cursor = m_settings.reverseVideo ? echo_colour::kWhite : echo_colour::kBlack;
    m_surfaces.VerticalLine(m_CurrentColumn, 0, m_surfaces.ClientHeight(), cursor);
}

// ---------------------------------------------------------------- scope

void CProcessEchoData::UpdateScope() {
    // The scope repaints its whole picture on white each ping, trace first so that the grid and
    // thresholds lie over it.
    m_surfaces.Fill(echo_colour::kWhite);
    DrawScopeTrace();
    m_GridPositions = ComputeGridPositions(m_surfaces.ClientHeight());
    DrawScopeGrid();
    DrawScopeThresholds();
    // Relabel runs every ping here, but DrawStrip repaints only when the labels or layout change.
    Relabel();
    m_handOver.Invalidate();
}

void CProcessEchoData::DrawScopeTrace() {
    const int width = m_surfaces.EchogramWidth();
    const int height = m_surfaces.ClientHeight();
    const int half = height / 2;
    const auto hf = m_data.HfBlock().Envelope();
    const auto lf = m_data.LfBlock().Envelope();
    const bool hasHf = m_data.HasHf();
    const bool hasLf = m_data.HasLf();
    const int mode = m_settings.mode;
    for (int x = 0; x < width; ++x) {
        const int sample = ScopeSampleForColumn(x, width);
        // Columns that map to no sample stay white.
        if (sample < 0) {
            continue;
        }
        const auto i = static_cast<std::size_t>(sample);
        if (mode == display_mode::kScopeHf && hasHf) {
            m_surfaces.VerticalLine(x, ScopeBarTop(hf[i], height, height), height, echo_colour::kBlack);
        } else if (mode == display_mode::kScopeLf && hasLf) {
            m_surfaces.VerticalLine(x, ScopeBarTop(lf[i], height, height), height, echo_colour::kBlack);
        } else if (mode == display_mode::kScopeDual) {
            if (hasHf) {
                m_surfaces.VerticalLine(x, ScopeBarTop(hf[i], half, half), half, echo_colour::kBlack);
            }
            if (hasLf) {
                m_surfaces.VerticalLine(x, ScopeBarTop(lf[i], height, half), height, echo_colour::kBlack);
            }
        }
    }
}

void CProcessEchoData::DrawScopeGrid() {
    const int width = m_surfaces.EchogramWidth();
    for (std::size_t line = 1; line < kGridLines - 1; ++line) {
        m_surfaces.HorizontalLine(m_GridPositions[line], 0, width, echo_colour::kBlue, true);
    }
    if (m_settings.mode == display_mode::kScopeDual) {
        m_surfaces.HorizontalLine(m_GridPositions[5], 0, width, echo_colour::kBlue, false);
    }
}

void CProcessEchoData::DrawScopeThresholds() {
    const int width = m_surfaces.EchogramWidth();
    const int height = m_surfaces.ClientHeight();
    const int half = height / 2;
    const int mode = m_settings.mode;
    if (mode == display_mode::kScopeHf && m_data.HasHf()) {
        m_surfaces.HorizontalLine(ScopeThresholdRow(m_data.HfEchoThreshold(), height, height), 0, width,
                                  echo_colour::kRed, false);
    } else if (mode == display_mode::kScopeLf && m_data.HasLf()) {
        m_surfaces.HorizontalLine(ScopeThresholdRow(m_data.LfEchoThreshold(), height, height), 0, width,
                                  echo_colour::kRed, false);
    } else if (mode == display_mode::kScopeDual) {
        if (m_data.HasHf()) {
            m_surfaces.HorizontalLine(ScopeThresholdRow(m_data.HfEchoThreshold(), half, half), 0, width,
                                      echo_colour::kRed, false);
        }
        if (m_data.HasLf()) {
            m_surfaces.HorizontalLine(ScopeThresholdRow(m_data.LfEchoThreshold(), height, half), 0, width,
                                      echo_colour::kRed, false);
        }
    }
}

// ---------------------------------------------------------------- scale and surfaces

void CProcessEchoData::Relabel() {
    // Recording what the scale was made for lets UpdateEchogram relabel only on a change.
    m_Shown = {m_data.WindowStart(), m_data.WindowEnd(), m_data.PingerMode()};
    m_GridPositions = ComputeGridPositions(m_surfaces.ClientHeight());
    if (IsScopeMode(m_settings.mode)) {
        m_Labels = MakeScopeLabels();
    } else {
        m_Labels = MakeDepthLabels(m_Shown.windowStart, m_Shown.windowEnd, m_Shown.pingerMode, m_data.WorkingUnits());
        m_handOver.RecorderLabelsChanged();
    }
    m_surfaces.DrawStrip(m_Labels, m_GridPositions, IsSplitMode(m_settings.mode));
    // For example, a label 10 of "250" gives a countdown of 24 pings.
    m_EmbeddedTextCountdown = kPingsPerLabelChar * static_cast<std::int32_t>(m_Labels[10].size());
    m_EmbeddedTextPending = true;
}

void CProcessEchoData::OnSize(int clientWidth, int clientHeight) {
    // Resize fills the new echogram with the current Reverse Video background and marks the strip
    // undrawn, so the Relabel below repaints it.
    m_surfaces.Resize(clientWidth, clientHeight, EchogramBackground(m_settings.reverseVideo));
    m_GridPositions = ComputeGridPositions(m_surfaces.ClientHeight());
    Relabel();
    m_handOver.Invalidate();
}

void CProcessEchoData::BlankScreen() {
    m_surfaces.Fill(EchogramBackground(m_settings.reverseVideo));
    m_handOver.Invalidate();
    // Drawing restarts at the left edge; in scroll mode PlaceColumn moves to the rightmost column
    // anyway.
    m_CurrentColumn = 0;
    m_PreviousColumn = 0;
}

}  // namespace velmora
