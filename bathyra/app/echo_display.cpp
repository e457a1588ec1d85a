/*
 * Connects the echogram processing to the view's sounder model. The constructor holds only
 * settings. Attach builds the column bitmap and CProcessEchoData over the view's sounder, and
 * Detach drops them, so each per-ping call checks m_pProcess and does nothing while detached.
 * ReadINIData and WriteINIData keep command-line overrides out of the profile by remembering the
 * values the profile held. Calls about carriers, remote control, line files and the recorder go to
 * whichever of those objects is set and are ignored while it is null.
 */
#include "bathyra/app/echo_display.h"

#include "bathyra/core/parameter_blocks.h"
#include "bathyra/echo/display_settings_profile.h"

namespace velmora {

namespace {

// The settings to keep in the profile: this run's, except where the command
// line overrode a value for the run.
DisplaySettings Persisted(const DisplaySettings& run, const DisplaySettings& fromProfile, const DisplayOverrides& o) {
    DisplaySettings s = run;
    // Mode and palette test mode are overridden together, so both go back to the profile's values.
    // With --contrast given, the profile keeps the contrast it was read with, while settings
    // changed in the run that were not overridden are saved.
    if (o.mode) {
        s.mode = fromProfile.mode;
        s.paletteTestMode = fromProfile.paletteTestMode;
    }
    if (o.contrast) s.contrast = fromProfile.contrast;
    if (o.scroll) s.scroll = fromProfile.scroll;
    if (o.echogramOn) s.echogramOn = fromProfile.echogramOn;
    if (o.colour) s.colour = fromProfile.colour;
    if (o.reverseVideo) s.reverseVideo = fromProfile.reverseVideo;
    if (o.heaveOverlay) s.heaveOverlay = fromProfile.heaveOverlay;
    if (o.correctedOverlay) s.correctedOverlay = fromProfile.correctedOverlay;
    if (o.uncorrectedOverlay) s.uncorrectedOverlay = fromProfile.uncorrectedOverlay;
    if (o.embeddedGridText) s.embeddedGridText = fromProfile.embeddedGridText;
    return s;
}

}  // namespace

EchoDisplay::EchoDisplay(Profile* profile, const DisplayOverrides& overrides)
    : m_pProfile(profile), m_Overrides(overrides) {
    // The overrides apply over the defaults here; ReadINIData later rebuilds m_Settings from the
    // profile and applies them again.
    ApplyDisplayOverrides(m_Overrides, m_Settings);
}

// The recorder may go first (the headless run ends it before the display):
// it is not touched here.
EchoDisplay::~EchoDisplay() = default;

void EchoDisplay::OnRecorderTimer() {
    if (m_pRecorder) m_pRecorder->Recorder().OnTimeoutTimer();
}

void EchoDisplay::Attach(CBathyraView& view) {
    m_pView = &view;
    // The bitmap is made first because CProcessEchoData is given a reference to it; Detach
    // releases the two in reverse order.
    m_pPingDib = std::make_unique<CPingDIB>(view.Sounder(), m_Settings);
    m_pProcess = std::make_unique<CProcessEchoData>(view.Sounder(), m_Settings, *m_pPingDib, m_Surfaces, *this);
    TakeWorkingUnits();
    // A size given through OnSize before Attach is passed on to the new processing object.
    if (m_PendingWidth > 0 || m_PendingHeight > 0) {
        m_pProcess->OnSize(m_PendingWidth, m_PendingHeight);
    }
}

void EchoDisplay::Detach() {
    m_pProcess.reset();
    m_pPingDib.reset();
    m_pView = nullptr;
}

void EchoDisplay::TakeWorkingUnits() {
    CSounder& sounder = m_pView->Sounder();
    // The units are read from parameter block A before each ping and relabel, so a change of units
    // on the sounder reaches the labels. m_pView must already be set.
    sounder.SetWorkingUnits(static_cast<int>(sounder.InA(parms_a::Units)));
}

void EchoDisplay::ProcessNewLfCarrierData() {
    if (m_pProcess) m_pProcess->ProcessNewLfCarrierData();
}

void EchoDisplay::ProcessNewHfCarrierData() {
    if (m_pProcess) m_pProcess->ProcessNewHfCarrierData();
}

void EchoDisplay::ProcessNewPing() {
    if (!m_pProcess) return;
    TakeWorkingUnits();
    m_pProcess->ProcessNewPing();
}

void EchoDisplay::Relabel() {
    if (!m_pProcess) return;
    TakeWorkingUnits();
    m_pProcess->Relabel();
    Invalidate();
}

void EchoDisplay::ReadINIData() {
    // Without a profile the defaults are used. m_FromProfile is kept for Persisted, which uses it
    // so that overridden values never reach the profile.
    m_FromProfile = m_pProfile ? ReadDisplaySettings(*m_pProfile) : DisplaySettings{};
    m_Settings = m_FromProfile;
    ApplyDisplayOverrides(m_Overrides, m_Settings);
    if (m_pPingDib) m_pPingDib->RecomputePalette();
}

void EchoDisplay::WriteINIData() {
    if (m_pProfile) {
        WriteDisplaySettings(*m_pProfile, Persisted(m_Settings, m_FromProfile, m_Overrides));
    }
}

bool EchoDisplay::LfCarrierSupported() const { return m_pView && m_pView->Flags().m_LfCarrierSupported; }
bool EchoDisplay::HfCarrierSupported() const { return m_pView && m_pView->Flags().m_HfCarrierSupported; }

RemoteControlSwitches EchoDisplay::RemoteControl() const {
    if (!m_pView) return {};
    const CRemoteControl& remote = m_pView->RemoteControl();
    const RemoteControlSettings& s = remote.Settings();
    return RemoteControlSwitches{remote.Active(), s.recentDepths, s.binary, s.ascii};
}

void EchoDisplay::RecordRecentDepths() {
    if (m_pView) m_pView->RemoteControl().RecordRecentDepths(m_pView->Sounder().Record());
}

void EchoDisplay::Invalidate() {
    if (m_repaint) m_repaint();
}

bool EchoDisplay::LineRecording() const { return m_pLineFiles && m_pLineFiles->Recording(); }

void EchoDisplay::RecordBinaryData(std::span<const std::uint8_t> record) {
    if (m_pLineFiles) m_pLineFiles->RecordBinaryData(record);
}

void EchoDisplay::RecordAsciiData() {
    if (m_pLineFiles) m_pLineFiles->RecordAsciiData();
}

void EchoDisplay::RecordLfCarrier(const CarrierRecordView& record) {
    if (m_pLineFiles) m_pLineFiles->RecordLfCarrier(record);
}

void EchoDisplay::RecordHfCarrier(const CarrierRecordView& record) {
    if (m_pLineFiles) m_pLineFiles->RecordHfCarrier(record);
}

void EchoDisplay::SetRecorder(LiveRecorder* recorder) {
    // The previous recorder is unhooked only when a different one replaces it, so setting the same
    // recorder again keeps it hooked.
    if (m_pRecorder && m_pRecorder != recorder) m_pRecorder->SetEcho(nullptr);
    m_pRecorder = recorder;
    if (m_pRecorder) m_pRecorder->SetEcho(this);
}

const ScaleLabels* EchoDisplay::RecorderScaleLabels() const { return m_pProcess ? &m_pProcess->Labels() : nullptr; }

void EchoDisplay::RecorderTestText(std::string_view text) {
    if (m_pProcess) m_pProcess->SetAnnotation(text);
}

bool EchoDisplay::RecorderPrinting() const { return m_pRecorder && m_pRecorder->Printing(); }

void EchoDisplay::RecorderPing() {
    // Printing needs the recorder, the view's sounder and the current scale labels, so nothing is
    // printed before Attach or after Detach.
    if (!m_pRecorder || !m_pView || !m_pProcess) return;
    m_pRecorder->Ping(m_pView->Sounder(), m_Settings.mode, m_Settings.contrast, m_pProcess->Labels());
}

void EchoDisplay::RecorderLabelsChanged() {
    if (m_pRecorder) m_pRecorder->LabelsChanged();
}

void EchoDisplay::RecorderAnnotationWaiting(std::string_view text) {
    if (m_pRecorder) m_pRecorder->AnnotationWaiting(text);
}

void EchoDisplay::OnSize(int clientWidth, int clientHeight) {
    // The size is stored even while detached, so that Attach can apply it later.
    m_PendingWidth = clientWidth;
    m_PendingHeight = clientHeight;
    if (m_pProcess) m_pProcess->OnSize(clientWidth, clientHeight);
}

void EchoDisplay::BlankScreen() {
    if (m_pProcess) m_pProcess->BlankScreen();
}

void EchoDisplay::OnPaletteChanged() {
    if (m_pProcess) m_pProcess->OnPaletteChanged();
}

}  // namespace velmora
