/*
 * Wraps a CRecorder for live pings. The constructor applies the stored settings. Init runs the
 * model's set-up and any test block with m_InPing raised, so pings that arrive meanwhile are only
 * counted as skipped. Ping sets the display mode, contrast and labels, then hands over the HF and
 * LF envelopes. A failure from InitRecorder or ProcessPing turns Hardcopy off and releases the
 * port.
 */
#include "bathyra/app/live_recorder.h"

namespace velmora {

LiveRecorder::LiveRecorder(Host& host, MonotonicClock& clock, ParallelPort* port, const RecorderSettings& settings)
    : m_Recorder(host, clock), m_Enabled(settings.enableFlag != 0) {
    m_Recorder.SetPort(port);
    m_Recorder.SetUnitType(settings.unitType);
    m_Recorder.SetPortFlag(settings.portFlag);
    m_Recorder.SetTestBlockUsesCurrentLabels(true);
}

void LiveRecorder::Init() {
    // With unit type kNone there is nothing to set up, and Printing stays false.
    if (m_Recorder.UnitType() == recorder_unit::kNone) return;
    const bool testBlock = m_Recorder.TestBlockRequested();
    if (testBlock && m_pEcho) {
        RecorderLabelTexts texts{};
        if (const ScaleLabels* labels = m_pEcho->RecorderScaleLabels()) {
            // Labels are copied index by index up to the size of texts.
            for (std::size_t k = 0; k < texts.size(); ++k) SetRecorderLabel(texts[k], (*labels)[k]);
        }
        m_Recorder.SetLabels(texts);
        m_pEcho->RecorderTestText(kRecorderTestBlockText);
    }
    // The test block runs inside: pings that arrive meanwhile are not printed.
    m_InPing = true;
    // A ping handed over while InitRecorder dispatches messages sees m_InPing and is skipped.
    const bool ok = m_Recorder.InitRecorder();
    m_InPing = false;
    if (!ok) Failed();
}

void LiveRecorder::SetHardcopy(bool on) {
    m_Enabled = on;
    if (!on) m_Recorder.ReleasePort();
}

void LiveRecorder::Failed() {
    // The recorder has shown its message; Hardcopy goes off so the next pings do not wait again.
    SetHardcopy(false);
}

void LiveRecorder::Ping(const CDataSubs& data, int displayMode, int contrast, const ScaleLabels& labels) {
    if (!Printing()) return;
    if (m_InPing) {
        ++m_PingsSkipped;
        return;
    }
    m_InPing = true;
    m_Recorder.SetDisplayMode(displayMode);
    m_Recorder.SetContrast(contrast);
    RecorderLabelTexts texts{};
    for (std::size_t k = 0; k < texts.size(); ++k) SetRecorderLabel(texts[k], labels[k]);
    m_Recorder.SetLabels(texts);

    // A channel the data lacks, or whose record has no block for it, goes to the recorder as an
    // empty span.
    const PingRecordView record = data.Record();
    std::span<const std::uint8_t> hf;
    std::span<const std::uint8_t> lf;
    if (data.HasHf()) {
        if (const auto block = record.HfBlock()) hf = block->Envelope();
    }
    if (data.HasLf()) {
        if (const auto block = record.LfBlock()) lf = block->Envelope();
    }
    const bool ok = m_Recorder.ProcessPing(hf, lf, static_cast<int>(data.Layout()));
    m_InPing = false;
    if (ok) {
        // A line counts as sent only when the recorder's layout after processing is nonzero.
        if (m_Recorder.Layout() != 0) ++m_LinesSent;
    } else {
        Failed();
    }
}

RecorderSettings LiveRecorder::Settings() const {
    RecorderSettings s;
    s.unitType = m_Recorder.UnitType();
    s.portFlag = m_Recorder.PortFlag();
    // The stored flag mirrors the current Hardcopy state, so a switch-off made by Failed is also
    // kept.
    s.enableFlag = m_Enabled ? 1 : 0;
    return s;
}

}  // namespace velmora
