#pragma once
// The echogram plugged into the control core: the view's echo processing
// (each ping into CProcessEchoData), its display settings (read from the
// profile when the view is made, written when its window goes) and what echo
// processing hands back to the view. Owns the display settings, the column
// bitmap, the surfaces and CProcessEchoData; the window and the headless
// front end paint or save the surfaces.

#include "bathyra/app/live_recorder.h"
#include "bathyra/core/bathyra_view.h"
#include "bathyra/core/hand_over.h"
#include "bathyra/echo/display_options.h"
#include "bathyra/echo/display_settings.h"
#include "bathyra/echo/echo_hand_over.h"
#include "bathyra/echo/echogram_surfaces.h"
#include "bathyra/echo/ping_dib.h"
#include "bathyra/echo/process_echo_data.h"
#include "bathyra/recording/plug/line_file_recording.h"
#include "common/profile.h"

#include <QImage>

#include <functional>
#include <memory>

namespace velmora {

class EchoDisplay final : public EchoProcessing, public SettingsHook, public EchoHandOver, public LiveRecorderEcho {
public:
    // `profile` may be null (nothing read or written). Settings given in
    // `overrides` hold for this run only: the profile keeps its own values
    // for them.
    EchoDisplay(Profile* profile, const DisplayOverrides& overrides);
    ~EchoDisplay() override;
    EchoDisplay(const EchoDisplay&) = delete;
    EchoDisplay& operator=(const EchoDisplay&) = delete;

    // After the view was made: the echo objects over its sounder model.
    void Attach(CBathyraView& view);
    bool Attached() const { return m_pProcess != nullptr; }
    // Before the view goes: no more pings are drawn; the surfaces stay.
    void Detach();
    // Called when the picture changed and should be repainted.
    void SetRepaint(std::function<void()> repaint) { m_repaint = std::move(repaint); }

    // EchoProcessing (the control core calls these).
    void ProcessNewLfCarrierData() override;
    void ProcessNewHfCarrierData() override;
    void ProcessNewPing() override;
    void Relabel() override;
    void OnRecorderTimer() override;

    // SettingsHook.
    void ReadINIData() override;
    void WriteINIData() override;

    // EchoHandOver.
    bool LfCarrierSupported() const override;
    bool HfCarrierSupported() const override;
    // The view's remote-control mode and its switches.
    RemoteControlSwitches RemoteControl() const override;
    void RecordRecentDepths() override;
    void Invalidate() override;
    bool LineRecording() const override;
    void RecordBinaryData(std::span<const std::uint8_t> record) override;
    void RecordAsciiData() override;
    void RecordLfCarrier(const CarrierRecordView& record) override;
    void RecordHfCarrier(const CarrierRecordView& record) override;
    // Thermal recorder (Hardcopy).
    bool RecorderPrinting() const override;
    void RecorderPing() override;
    void RecorderLabelsChanged() override;
    void RecorderAnnotationWaiting(std::string_view text) override;

    // The line files each ping is recorded into while a line is recorded; null: none.
    void SetLineFiles(LineFileRecording* lineFiles) { m_pLineFiles = lineFiles; }
    // The recorder each ping is printed on while Hardcopy is on; null: none.
    void SetRecorder(LiveRecorder* recorder);
    // LiveRecorderEcho: the test block's labels and text.
    const ScaleLabels* RecorderScaleLabels() const override;
    void RecorderTestText(std::string_view text) override;

    // The view's own operations.
    void OnSize(int clientWidth, int clientHeight);
    void BlankScreen();
    // Colour, reverse video or contrast changed.
    void OnPaletteChanged();

    DisplaySettings& Settings() { return m_Settings; }
    const EchogramSurfaces& Surfaces() const { return m_Surfaces; }
    const CProcessEchoData* Process() const { return m_pProcess.get(); }
    // The client area as shown: echogram, scale strip and separator line.
    QImage Picture() const { return m_Surfaces.Render(); }

private:
    void TakeWorkingUnits();

    Profile* m_pProfile;
    DisplayOverrides m_Overrides;
    DisplaySettings m_Settings;
    DisplaySettings m_FromProfile;
    EchogramSurfaces m_Surfaces;
    CBathyraView* m_pView = nullptr;
    LineFileRecording* m_pLineFiles = nullptr;
    LiveRecorder* m_pRecorder = nullptr;
    std::unique_ptr<CPingDIB> m_pPingDib;
    std::unique_ptr<CProcessEchoData> m_pProcess;
    std::function<void()> m_repaint;
    int m_PendingWidth = 0;
    int m_PendingHeight = 0;
};

}  // namespace velmora
