#pragma once
// Bathyra's thermal recorder output: each live ping while Hardcopy is on,
// with the echogram's display mode, contrast, scale labels and event
// annotation. A recorder that stops answering (or a port that fails) is
// reported once by the recorder and switches Hardcopy off, so ping processing
// never waits 3 s per ping. A ping that arrives while a line is still being
// sent (the handshake dispatches window messages) is not printed: the line in
// progress keeps its own copy of the samples.

#include "bathyra/echo/scale_labels.h"
#include "common/data_subs.h"
#include "recorder/recorder.h"
#include "recorder/recorder_settings.h"

#include <cstdint>
#include <string_view>

namespace velmora {

// What the recorder's test block takes from the echogram and leaves there.
class LiveRecorderEcho {
public:
    virtual ~LiveRecorderEcho() = default;
    // The echogram's current depth-scale labels; null before there is an echogram.
    virtual const ScaleLabels* RecorderScaleLabels() const = 0;
    // The test block's text becomes the echogram's annotation text.
    virtual void RecorderTestText(std::string_view text) = 0;
};

class LiveRecorder {
public:
    // `port` may be null: then Hardcopy has nothing to print on.
    LiveRecorder(Host& host, MonotonicClock& clock, ParallelPort* port, const RecorderSettings& settings);

    // When the view's window is made (and after each setup OK): the model's
    // set-up, and the test block if one was asked for. The test block prints
    // the echogram's current scale labels and leaves its text as the
    // echogram's annotation text.
    void Init();
    void SetEcho(LiveRecorderEcho* echo) { m_pEcho = echo; }
    bool Printing() const { return m_Enabled && m_Recorder.UnitType() != recorder_unit::kNone; }
    void SetHardcopy(bool on);
    bool Hardcopy() const { return m_Enabled; }

    // Echo processing's hand-over.
    void Ping(const CDataSubs& data, int displayMode, int contrast, const ScaleLabels& labels);
    void LabelsChanged() { m_Recorder.SetLabelCounter(509); }
    void AnnotationWaiting(std::string_view text) { m_Recorder.StartFix(text); }

    // The settings to store at exit.
    RecorderSettings Settings() const;

    const CRecorder& Recorder() const { return m_Recorder; }
    CRecorder& Recorder() { return m_Recorder; }
    std::uint64_t LinesSent() const { return m_LinesSent; }
    std::uint64_t PingsSkipped() const { return m_PingsSkipped; }

private:
    void Failed();

    CRecorder m_Recorder;
    LiveRecorderEcho* m_pEcho = nullptr;
    bool m_Enabled;
    bool m_InPing = false;
    std::uint64_t m_LinesSent = 0;
    std::uint64_t m_PingsSkipped = 0;
};

}  // namespace velmora
