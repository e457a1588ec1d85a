#pragma once
// CReplotraRecorder: Replotra's thermal recorder. It keeps the "Thermal
// Recorder" settings, one fix item and one label item per column of the
// job's 512 columns, and runs the Send Data job: each file of the data set is
// read into the job's own planes and store (the display's pings stay as they
// are), its fix and label texts are collected, and each ping becomes one
// recorder line. The job ends on Cancel, on a read error and at the first
// recorder failure (one message; the next pings never wait 3000 ms each).

#include "common/event_annotation.h"
#include "platform/host/host.h"
#include "recorder/recorder.h"
#include "recorder/recorder_settings.h"
#include "replotra/core/data_set_reader.h"
#include "replotra/core/ping_images.h"
#include "replotra/core/ping_store.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::string_view kRecorderReadErrorMessage = "Error reading data file; terminating recorder job!";
inline constexpr std::string_view kRecorderFixStoreMessage =
    "Recorder class failed to assign memory for fix annotation data.";
inline constexpr std::string_view kRecorderLabelStoreMessage =
    "Recorder class failed to assign memory for grid annotation data.";
// Send Data with no recorder chosen: nothing could be printed.
inline constexpr std::string_view kRecorderNoneMessage =
    "No recorder is selected: choose one with Thermal Recorder Setup.";
inline constexpr std::string_view kRecorderSettingUp = "Setting up .....";
// "Ping %d of %d..." (running number from 1, pings of the data set).
std::string RecorderPingStatus(int ping, int total);

// The fix annotation of one column: its start flag is the ping's event source.
struct RecorderFixItem {
    std::array<char, kFixTextBytes + 1> text{};
    std::int32_t start = 0;
};

// The depth labels of one column: start flag 1 where the window changed.
struct RecorderLabelItem {
    RecorderLabelTexts labels{};
    std::int32_t start = 0;
};

// The status window of a job.
class RecorderJobProgress {
public:
    virtual ~RecorderJobProgress() = default;
    virtual void Begin(int totalPings) = 0;
    // Shows the status line; `done` of the pings are sent. False when the user cancelled.
    virtual bool Status(std::string_view text, int done) = 0;
    virtual void End() = 0;
};

enum class RecorderJobResult { Done, Cancelled, ReadError, RecorderFailed, NotReady };

class CReplotraRecorder {
public:
    CReplotraRecorder(Host& host, MonotonicClock& clock);

    void ApplySettings(const RecorderSettings& settings);
    RecorderSettings Settings() const;
    // The port the recorder is on (null: none).
    void SetPort(ParallelPort* port) { m_Recorder.SetPort(port); }
    // The model's set-up (and a requested test block) when a model is chosen;
    // false when it could not be sent (the recorder showed why).
    bool Init();
    // The setup dialog's OK: model, port address, test block; then Init when a model is chosen.
    bool Setup(int unitType, int portFlag, bool printTestBlock);
    // The options dialog's OK.
    void SetOptions(int displayMode, int contrast, int gridSize);

    // The fix and label items of the first `count` columns of `store`.
    void CollectFixTexts(const CPingStore& store, int count, const AnnotationItems& items);
    void CollectLabelTexts(const CPingStore& store, int count);

    // Sends every ping of the open data set, file by file. `progress` may be null.
    RecorderJobResult RecorderJob(CDataSetReader& reader, PlaneSet& planes, const AnnotationItems& items,
                                  RecorderJobProgress* progress);

    CRecorder& Recorder() { return m_Recorder; }
    const CRecorder& Recorder() const { return m_Recorder; }
    const RecorderFixItem& FixItem(int column) const { return m_pFix[static_cast<std::size_t>(column)]; }
    const RecorderLabelItem& LabelItem(int column) const { return m_pLabels[static_cast<std::size_t>(column)]; }
    std::uint64_t LinesSent() const { return m_LinesSent; }
    bool Running() const { return m_bRunning; }

private:
    bool SendColumn(const PlaneSet& planes, int column);

    Host& m_host;
    CRecorder m_Recorder;
    CPingStore m_Store;
    std::unique_ptr<RecorderFixItem[]> m_pFix;
    std::unique_ptr<RecorderLabelItem[]> m_pLabels;
    // The window of the last label change.
    std::uint32_t m_LastStart = 0;
    std::uint32_t m_LastEnd = 0;
    bool m_bLastKnown = false;
    std::array<std::uint8_t, kRecorderSamples> m_Hf{};
    std::array<std::uint8_t, kRecorderSamples> m_Lf{};
    std::uint64_t m_LinesSent = 0;
    bool m_bRunning = false;
};

}  // namespace velmora
