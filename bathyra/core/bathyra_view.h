#pragma once
// CBathyraView's core: owns the subsystem objects, runs the timers, receives
// the dispatcher's completion message and hands each result on, carries out
// the sounder menu commands, and starts and shuts down in a fixed order. The
// Qt window (a later issue) and the command-line front end drive it through
// the Host interface: posted messages and timer ticks arrive as
// OnHostMessage and OnHostTimer.
//
// Lifecycle: construct (objects, settings) -> OnCreate (timers, first
// dispatcher pass: SCSI manager and the search) -> ... -> OnDestroy (restore
// control, dialogs, settings, timers) -> destroy (abort an outstanding
// command, delete the objects in order).

#include "bathyra/core/basic_echo_processing.h"
#include "bathyra/core/config_files.h"
#include "bathyra/core/control_dialogs.h"
#include "bathyra/core/hand_over.h"
#include "bathyra/core/remote_control.h"
#include "bathyra/core/sounder.h"
#include "bathyra/core/sounder_commands.h"
#include "bathyra/scsi/aspi_subs.h"
#include "bathyra/scsi/echo_scsi.h"
#include "platform/host/host.h"
#include "platform/scsi/aspi_manager.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velmora {

class Profile;

class CBathyraView final : public HostClient, public PingIntervalOwner {
public:
    static constexpr std::string_view kNoTimer = "no timer";
    static constexpr std::string_view kNoSounderDetected = "No echosounder detected!";
    static constexpr std::uint32_t kDefaultPingIntervalMs = 50;

    // The parts later issues plug in; null ones keep the core's defaults.
    struct HandOver {
        EchoProcessing* echo = nullptr;
        DialogHooks* dialogs = nullptr;
        TimeSyncHook* timeSync = nullptr;
        RemoteControlHook* remoteControl = nullptr;
        SettingsHook* settings = nullptr;
        TagLineSource* tagLines = nullptr;
        CycleObserver* observer = nullptr;
        // The recent-depths files of the remote-control mode; none: not kept.
        RecentDepthsLog* recentDepths = nullptr;
        // The program's profile: read in the constructor, written in
        // OnDestroy (the program saves it); none: defaults, nothing written.
        Profile* profile = nullptr;
    };

    // The manager stands in for the host's SCSI manager library; it and the
    // host must outlive the view. Becomes the host's client.
    CBathyraView(Host& host, AspiManager& manager, const HandOver& handOver);
    CBathyraView(Host& host, AspiManager& manager);
    ~CBathyraView() override;
    CBathyraView(const CBathyraView&) = delete;
    CBathyraView& operator=(const CBathyraView&) = delete;

    // Window creation: timers, then the first dispatcher pass (SCSI manager and search).
    void OnCreate();
    // Window destruction: restore control to the sounder, close the dialogs,
    // write the settings, stop the timers. The destructor calls it if needed.
    void OnDestroy();

    void OnHostMessage(const PostedMessage& message) override;
    void OnHostTimer(int timerId) override;

    void OnAspiCommandDone(SounderResult result);
    void CheckforSounderVersion();
    // Restarts timer 2 with the ping interval; the timer id or 0.
    int SetPingTimer();
    void SetPingInterval(std::uint32_t ms) { m_PingInterval = ms; }
    std::uint32_t PingInterval() const override { return m_PingInterval; }
    // A configuration file's "PingInterval": take it and restart timer 2.
    void ApplyPingInterval(std::uint32_t ms) override;

    // Program settings: "PC Sync", the control dialogs, "Depth Format Flag",
    // then (reading) or before (writing) the settings hook's sections.
    void ReadINIData();
    void WriteINIData();

    // Runs the dispatcher (menu commands and dialogs use this after setting a request).
    void RunDispatcher() { m_pEchoScsi->ProcessSounderRequests(); }

    // Menu commands.
    SounderMenuContext MenuContext() const;
    // Enabled/checked state of the sounder commands; none for commands the core does not carry.
    std::optional<CommandState> StateOf(int commandId) const;
    // Carries out a sounder command; false when the core does not know it or it is disabled.
    bool OnCommand(int commandId);
    // "Depth Log: Configure" after its dialog: the preamble (cut to 16
    // characters), the field flags and format 1.
    void ConfigureDepthLog(std::string_view preamble, std::uint32_t fieldFlags);
    static constexpr std::string_view kConfirmCaption = "Please confirm action request";
    static constexpr std::string_view kConfirmText =
        "This action will cause permanent changes to the echosounder setup.  "
        "Are you sure you wish to continue this action?";

    // Clock (a later issue runs the sync; polling is suspended meanwhile).
    void SetTimeSyncInProgress(bool inProgress) { m_TimeSyncInProgress = inProgress; }
    bool TimeSyncInProgress() const { return m_TimeSyncInProgress; }
    // Timer 5 alone (the remote-control mode starts it with its file).
    void StartThreeMinuteCheck() { m_pRemoteControl->StartTimer(); }
    void StopThreeMinuteCheck() { m_pRemoteControl->StopTimer(); }

    // State.
    CSounder& Sounder() { return *m_pSounder; }
    const CSounder& Sounder() const { return *m_pSounder; }
    CEchoScsi& EchoScsi() { return *m_pEchoScsi; }
    const CEchoScsi& EchoScsi() const { return *m_pEchoScsi; }
    CAspiSubs& AspiSubs() { return *m_pAspiSubs; }
    CRemoteControl& RemoteControl() { return *m_pRemoteControl; }
    const CRemoteControl& RemoteControl() const { return *m_pRemoteControl; }
    ConfigFiles& Config() { return *m_pConfigFiles; }
    DialogPlacements& Dialogs() { return m_Dialogs; }
    const DialogPlacements& Dialogs() const { return m_Dialogs; }
    const CycleFlags& Flags() const { return m_Flags; }
    bool Running() const { return m_Running; }
    bool ParametersValid() const { return m_ParametersValid; }
    bool PingTimerActive() const { return m_PingTimerActive; }
    int PollTimerId() const { return m_PollTimerId; }
    std::uint32_t CurrentUnits() const { return m_CurrentUnits; }
    std::uint32_t DepthLogSelection() const { return m_DepthLogSelection; }
    std::uint64_t PingsProcessed() const { return m_PingsProcessed; }
    // The last result the view handled; NotFound after a failed search.
    SounderResult LastResult() const { return m_LastResult; }
    bool Destroyed() const { return m_Destroyed; }
    const std::string& LineFileFolder() const { return m_LineFileFolder; }

private:
    void ExchangeAfterCommand(ParameterBlock block);
    bool FirmwareCommand(int commandId);
    bool ConfigCommand(int commandId);
    void TakeUnits();
    void TakeBlockB();

    Host& m_host;
    HandOver m_handOver;
    DialogHooks m_noDialogs;

    // Owned objects, created in this order; the destructor deletes them in its
    // own order (the SCSI layer first, while the buffers it writes into live).
    std::unique_ptr<CSounder> m_pSounder;
    std::unique_ptr<CRemoteControl> m_pRemoteControl;
    std::unique_ptr<ConfigFiles> m_pConfigFiles;
    std::unique_ptr<BasicEchoProcessing> m_pBasicEcho;
    std::unique_ptr<CAspiSubs> m_pAspiSubs;
    std::unique_ptr<CEchoScsi> m_pEchoScsi;

    CycleFlags m_Flags;
    bool m_Running = false;
    bool m_ParametersValid = false;
    bool m_TimeSyncInProgress = false;
    int m_PollTimerId = 0;
    bool m_PingTimerActive = false;
    int m_PingTimerId = 0;
    std::uint32_t m_PingInterval = kDefaultPingIntervalMs;
    DialogPlacements m_Dialogs;
    std::uint32_t m_CurrentUnits = 0;
    std::uint32_t m_DepthLogSelection = 0;
    std::uint64_t m_PingsProcessed = 0;
    SounderResult m_LastResult = SounderResult::None;
    std::string m_LineFileFolder;
    bool m_Created = false;
    bool m_Destroyed = false;  // OnDestroy has begun
    bool m_Closed = false;     // OnDestroy has ended: nothing more is handled
};

}  // namespace velmora
