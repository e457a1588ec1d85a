#pragma once
// CProcessEchoData: what Bathyra does with each ping. It decodes the record,
// publishes its depths, draws it into the echogram (or the scope display)
// with the grid, the scale, the depth overlays and the event annotation, and
// hands it to the recorder and the line files. Carrier blocks are checked
// for their length and recorded, never drawn.
//
// Depends only on the decoded ping (CDataSubs), the display settings and the
// hand-over interface; the surfaces and the column bitmap are given to it.

#include "common/event_annotation.h"
#include "bathyra/echo/display_settings.h"
#include "bathyra/echo/echo_hand_over.h"
#include "bathyra/echo/echogram_surfaces.h"
#include "bathyra/echo/grid.h"
#include "bathyra/echo/ping_dib.h"
#include "bathyra/echo/scale_labels.h"
#include "common/data_subs.h"

#include <cstdint>
#include <string_view>

namespace velmora {

// The depths and heave of the last ping, for the depth display and the DDE link.
struct PublishedPing {
    float hfDepth = 0.0f;
    float lfDepth = 0.0f;
    float heave = 0.0f;  // hundredths of a working unit
};

// The window the scale labels were made for.
struct ShownWindow {
    std::int32_t windowStart = 0;
    std::int32_t windowEnd = 0;
    std::uint8_t pingerMode = 0;
    bool operator==(const ShownWindow&) const = default;
};

class CProcessEchoData {
public:
    CProcessEchoData(CDataSubs& data, const DisplaySettings& settings, CPingDIB& dib, EchogramSurfaces& surfaces,
                     EchoHandOver& handOver);
    CProcessEchoData(const CProcessEchoData&) = delete;
    CProcessEchoData& operator=(const CProcessEchoData&) = delete;

    // A ping record was received into the record buffer. The data's working
    // units must be those of the incoming parameter block A.
    void ProcessNewPing();
    // A carrier block was received with the ping (called before ProcessNewPing).
    void ProcessNewLfCarrierData();
    void ProcessNewHfCarrierData();

    // Recomputes the grid positions and the scale labels for the last ping's
    // window and the working units, and redraws the scale strip.
    void Relabel();
    // The client area changed: new surfaces, an empty echogram, new labels.
    void OnSize(int clientWidth, int clientHeight);
    // "Blank Screen": an empty echogram, drawing again from column 0.
    void BlankScreen();
    // After a change of colour, reverse video or contrast: the palette for
    // the columns drawn from now on.
    void OnPaletteChanged() { m_dib.RecomputePalette(); }

    // View state.
    const PublishedPing& Published() const { return m_Published; }
    int CurrentColumn() const { return m_CurrentColumn; }
    int PreviousColumn() const { return m_PreviousColumn; }
    const ScaleLabels& Labels() const { return m_Labels; }
    const ShownWindow& Shown() const { return m_Shown; }
    const GridPositions& Grid() const { return m_GridPositions; }
    std::string_view Annotation() const { return m_Annotation.View(); }
    // Replaces the annotation text (the recorder's test block leaves its text
    // there until the next event); cut to the annotation's 256 characters.
    void SetAnnotation(std::string_view text);
    std::int32_t EmbeddedTextCountdown() const { return m_EmbeddedTextCountdown; }
    bool EmbeddedTextPending() const { return m_EmbeddedTextPending; }

private:
    void UpdateEchogram();
    void UpdateScope();
    void PlaceColumn();
    void SetGridPixels();
    void DrawOverlays();
    void DrawEvent();
    void AdvanceCursor();
    void DrawScopeTrace();
    void DrawScopeGrid();
    void DrawScopeThresholds();
    void RecordLineFiles();

    CDataSubs& m_data;
    const DisplaySettings& m_settings;
    CPingDIB& m_dib;
    EchogramSurfaces& m_surfaces;
    EchoHandOver& m_handOver;

    std::int32_t m_EmbeddedTextCountdown = 0;
    GridPositions m_GridPositions{};
    bool m_EmbeddedTextPending = false;

    PublishedPing m_Published;
    ShownWindow m_Shown;
    ScaleLabels m_Labels;
    int m_CurrentColumn = 0;
    int m_PreviousColumn = 0;
    bool m_GridToggle = false;
    AnnotationText m_Annotation;
};

}  // namespace velmora
