#include "bathyra/core/bathyra_view.h"

#include "bathyra/core/firmware_version.h"
#include "bathyra/core/program_settings.h"
#include "bathyra/core/view_messages.h"
#include "common/profile.h"

#include <filesystem>
#include <system_error>

namespace velmora {

CBathyraView::CBathyraView(Host& host, AspiManager& manager) : CBathyraView(host, manager, HandOver{}) {}

CBathyraView::CBathyraView(Host& host, AspiManager& manager, const HandOver& handOver)
    : m_host(host), m_handOver(handOver) {
    // Subsystem objects in their order. The echogram and carrier images, the
    // recorder and the two SEG-Y writers of later issues are created here,
    // between the configuration files and echo processing.
    m_pSounder = std::make_unique<CSounder>();
    m_pRemoteControl = std::make_unique<CRemoteControl>(m_host, m_handOver.recentDepths);
    m_pConfigFiles = std::make_unique<ConfigFiles>(m_host, *m_pSounder, m_pRemoteControl->Settings(), *this);
    m_pBasicEcho = std::make_unique<BasicEchoProcessing>(*m_pSounder, m_Flags, *m_pRemoteControl);
    m_pAspiSubs = std::make_unique<CAspiSubs>(m_host, manager);
    m_pEchoScsi = std::make_unique<CEchoScsi>(m_host, *m_pAspiSubs, m_pSounder->Blocks(), *m_pSounder, m_Flags);
    m_pTagFiles = std::make_unique<TagFileSource>(m_host);
    if (!m_handOver.tagLines) m_handOver.tagLines = m_pTagFiles.get();
    m_pEchoScsi->SetTagLineSource(m_handOver.tagLines);
    m_pEchoScsi->SetBlockBExchangeHook(this);
    if (!m_handOver.echo) m_handOver.echo = m_pBasicEcho.get();
    if (!m_handOver.dialogs) m_handOver.dialogs = &m_noDialogs;

    ReadINIData();
    if (m_handOver.surveyOutputs) {
        m_pSurveyOutputs = std::make_unique<CSurveyOutputs>(m_host, *m_handOver.surveyOutputs, m_handOver.profile);
    }
    std::error_code error;
    // Kept whole: a folder too long for a line is refused when a line starts.
    m_LineFileFolder = std::filesystem::current_path(error).string();
    // The host description for the status bar is determined here (a later issue).

    m_host.SetClient(this);
}

CBathyraView::~CBathyraView() {
    if (m_Created && !m_Destroyed) OnDestroy();
    // The data link ends first. A command still outstanding is aborted
    // before the SCSI layer goes away.
    m_pSurveyOutputs.reset();
    if (m_pAspiSubs && m_pAspiSubs->ExecSRBPending() == 1) m_pAspiSubs->AbortExecSRB();
    // Deletion order: CEchoScsi, CAspiSubs, then echo processing, (later
    // issues) the SEG-Y writers, the recorder, the images, then the
    // configuration files, the remote-control state and last the sounder model.
    m_pEchoScsi.reset();
    m_pAspiSubs.reset();
    m_pBasicEcho.reset();
    m_pConfigFiles.reset();
    m_pRemoteControl.reset();
    m_pSounder.reset();
    m_host.SetClient(nullptr);
}

void CBathyraView::OnCreate() {
    m_Created = true;
    // The drawing surfaces and the DDE callback are set up here (later issues).
    m_PollTimerId = m_host.StartTimer(view_timer::kPoll, view_timer::kPollPeriodMs);
    if (m_PollTimerId == 0) m_host.ShowMessage(kNoTimer, MessageIcon::Error);
    m_PingTimerId = SetPingTimer();
    // The echogram images and the thermal recorder are initialised here (later issues).
    RunDispatcher();
}

int CBathyraView::SetPingTimer() {
    if (m_PingTimerActive && m_PingTimerId != 0) {
        m_host.StopTimer(view_timer::kPingTrigger);
        m_PingTimerActive = false;
    }
    const int id = m_host.StartTimer(view_timer::kPingTrigger, static_cast<int>(m_PingInterval));
    if (id != 0) m_PingTimerActive = true;
    m_PingTimerId = id;
    return id;
}

void CBathyraView::OnDestroy() {
    if (m_Destroyed) return;
    m_Destroyed = true;
    // Restore control to the sounder's own processor. Only a found sounder is
    // told: without one the dispatcher would search the bus again at exit. The
    // dispatcher serves one request per pass, so further passes (and the
    // completion messages they post) run until the restore is sent.
    CEchoScsi& echo = *m_pEchoScsi;
    if (echo.SounderFound()) {
        echo.Requests().restoreControl = true;
        constexpr int kMaxPasses = 16;
        for (int pass = 0; pass < kMaxPasses && !echo.RestoreDone() && echo.SounderFound(); ++pass) {
            RunDispatcher();
            if (!echo.RestoreDone()) m_host.DispatchOnePending();
        }
    }
    m_handOver.dialogs->CloseDialogs();
    WriteINIData();
    // The drawing surfaces are released here (a later issue).
    m_pRemoteControl->Stop();
    if (m_PollTimerId != 0) m_host.StopTimer(view_timer::kPoll);
    if (m_PingTimerActive && m_PingTimerId != 0) m_host.StopTimer(view_timer::kPingTrigger);
    m_PingTimerActive = false;
    m_Running = false;
    m_Closed = true;
}

void CBathyraView::OnHostMessage(const PostedMessage& message) {
    // Messages still queued after the window went are dropped; while OnDestroy
    // drains the cycle they are still handled.
    if (m_Closed) return;
    switch (message.id) {
    case view_message::kAspiCommandDone:
        OnAspiCommandDone(static_cast<SounderResult>(message.wParam));
        return;
    case view_message::kExchangeA:
        m_pEchoScsi->Requests().exchangeA = true;
        RunDispatcher();
        return;
    case view_message::kExchangeB:
        m_pEchoScsi->Requests().exchangeB = true;
        RunDispatcher();
        return;
    default:
        m_handOver.dialogs->OnDialogClosed(message.id);
        if (message.id == view_message::kContrastClosed || message.id == view_message::kEventMarksClosed ||
            message.id == view_message::kIdentificationClosed || message.id == view_message::kTrackingGateClosed ||
            message.id == view_message::kPingerModeClosed) {
            m_host.Repaint();
        }
        return;
    }
}

void CBathyraView::OnHostTimer(int timerId) {
    // The recorder's time-out runs only while a byte waits, whatever the sounder does.
    if (timerId == view_timer::kRecorder) {
        if (m_handOver.echo) m_handOver.echo->OnRecorderTimer();
        return;
    }
    if (!m_Running) return;
    switch (timerId) {
    case view_timer::kPoll:
        if (!m_TimeSyncInProgress) {
            m_pEchoScsi->Requests().poll = true;
            RunDispatcher();
        }
        break;
    case view_timer::kPingTrigger: {
        const bool channelOn = m_pSounder->InA(parms_a::LfOnFlag) != 0 || m_pSounder->InA(parms_a::HfOnFlag) != 0;
        if (m_PingTimerActive && m_Flags.pingReceived && channelOn) {
            m_pEchoScsi->Requests().pingTrigger = true;
            RunDispatcher();
        }
        break;
    }
    case view_timer::kThreeMinute:
        if (m_pRemoteControl->OnTimerTick(*m_pConfigFiles) && m_handOver.remoteControl) {
            m_handOver.remoteControl->OnThreeMinuteCheck();
        }
        break;
    default:
        break;
    }
}

void CBathyraView::ApplyPingInterval(std::uint32_t ms) {
    m_PingInterval = ms;
    SetPingTimer();
}

void CBathyraView::ReadINIData() {
    if (const Profile* profile = m_handOver.profile) {
        m_PingInterval = ReadPingInterval(*profile);
        m_Dialogs.Read(*profile);
    }
    if (m_handOver.settings) m_handOver.settings->ReadINIData();
}

void CBathyraView::WriteINIData() {
    if (m_handOver.settings) m_handOver.settings->WriteINIData();
    if (Profile* profile = m_handOver.profile) {
        WriteDepthFormatFlag(*profile, m_DepthLogSelection);
        WritePingInterval(*profile, m_PingInterval);
        m_Dialogs.Write(*profile);
        if (m_pSurveyOutputs) m_pSurveyOutputs->WriteSettings(*profile);
    }
}

void CBathyraView::TakeUnits() {
    m_CurrentUnits = m_pSounder->InA(parms_a::Units);
    m_handOver.echo->Relabel();
    m_host.Repaint();
}

void CBathyraView::TakeBlockB() {
    m_DepthLogSelection = m_pSounder->InB(parms_b::DepthLogFlag);
    m_handOver.dialogs->RefreshMultiplexerDialogs();
}

void CBathyraView::OnAspiCommandDone(SounderResult result) {
    m_LastResult = result;
    switch (result) {
    case SounderResult::NotFound:
        // A time sync whose answer never comes must not leave polling stopped.
        m_TimeSyncInProgress = false;
        m_SendPcTime = false;
        if (m_handOver.observer) m_handOver.observer->OnSearchFailed();
        return;  // the chain ends until a command runs the dispatcher
    case SounderResult::ExchangedA:
        if (m_pSounder->InA(parms_a::Units) != m_CurrentUnits) TakeUnits();
        m_handOver.dialogs->RefreshBlockADialogs();
        break;
    case SounderResult::ExchangedB:
        if (m_TimeSyncInProgress) CheckTimeSync();
        TakeBlockB();
        break;
    case SounderResult::NvmInitialized:
        TakeUnits();
        m_handOver.dialogs->RefreshBlockADialogs();
        TakeBlockB();
        break;
    case SounderResult::NewPing:
        if (m_Flags.lfCarrierReady) {
            m_Flags.lfCarrierReady = false;
            m_handOver.echo->ProcessNewLfCarrierData();
        }
        if (m_Flags.hfCarrierReady) {
            m_Flags.hfCarrierReady = false;
            m_handOver.echo->ProcessNewHfCarrierData();
        }
        m_handOver.echo->ProcessNewPing();
        if (m_pSurveyOutputs) m_pSurveyOutputs->OnPing(*m_pSounder);
        m_Flags.pingPending = false;
        ++m_PingsProcessed;
        if (m_handOver.observer) m_handOver.observer->OnPingProcessed(*m_pSounder);
        break;
    case SounderResult::Found: {
        const std::uint16_t caps = m_pSounder->CapabilityFlagsLow();
        m_handOver.dialogs->DisplayActiveDialogs((caps & capability::kHfMultiplexer) != 0,
                                                 (caps & capability::kLfMultiplexer) != 0);
        break;
    }
    case SounderResult::Identified:
        m_Running = true;
        m_pEchoScsi->Requests().exchangeA = true;
        m_pEchoScsi->Requests().exchangeB = true;
        m_Flags.pingReceived = true;
        if (m_handOver.observer) m_handOver.observer->OnIdentified(*m_pSounder);
        CheckforSounderVersion();
        break;
    default:
        break;
    }
    RunDispatcher();
}

void CBathyraView::CheckforSounderVersion() {
    if (!IsSupportedFirmwareVersion(m_pSounder->IdText(ident_field::kMpmVersion))) {
        m_ParametersValid = false;
        m_host.ShowMessage(UnsupportedFirmwareWarning(), MessageIcon::Error);
        return;
    }
    m_ParametersValid = true;
    const bool carriers = (m_pSounder->CapabilityFlagsLow() & capability::kCarrierData) != 0;
    m_Flags.m_LfCarrierSupported = carriers && m_pSounder->LfCarrierAvailable() != 0;
    m_Flags.m_HfCarrierSupported = carriers && m_pSounder->HfCarrierAvailable() != 0;
    m_Flags.m_BothCarrierSupported = m_Flags.m_LfCarrierSupported && m_Flags.m_HfCarrierSupported;
}

}  // namespace velmora
