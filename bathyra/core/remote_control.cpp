/*
 * Runs the remote-control mode over m_Active and timer 5. Start or StartFromLoadPath reads the
 * configuration file, starts the timer and opens the first recent-depths file. Each OnTimerTick
 * counts ticks; every kThreeMinuteTicks ticks it checks the file again and rolls the recent-depths
 * file over. Stop closes the file and the timer. RecordRecentDepths writes a ping only while the
 * mode is active and a file is open.
 */
#include "bathyra/core/remote_control.h"

#include "bathyra/core/config_files.h"
#include "bathyra/core/view_messages.h"

namespace velmora {

namespace {
constexpr std::string_view kNoTimer = "no timer";
}

CRemoteControl::CRemoteControl(Host& host, RecentDepthsLog* recentDepths)
    : m_host(host), m_pRecentDepths(recentDepths), m_TickPeriodMs(view_timer::kThreeMinutePeriodMs) {}

CRemoteControl::~CRemoteControl() {
    // The log object is not owned here, so only its open file is closed.
    if (m_pRecentDepths && m_pRecentDepths->IsOpen()) m_pRecentDepths->Close();
}

void CRemoteControl::Toggle(ConfigFiles& files) {
    if (m_Active) {
        Stop();
    } else {
        Start(files);
    }
}

bool CRemoteControl::Start(ConfigFiles& files) {
    // When already active, Start returns true without choosing or reading a file.
    if (m_Active) return true;
    if (!files.ChooseLoadConfigFile()) return false;
    return StartFromLoadPath(files);
}

bool CRemoteControl::StartFromLoadPath(ConfigFiles& files) {
    if (m_Active) return true;
    if (!files.ReadConfigFile()) return false;
    // The file is read before the timer starts. If the timer fails, the mode stays inactive even
    // though the file was read.
    if (!StartTimer()) {
        m_host.ShowMessage(kNoTimer, MessageIcon::Error);
        return false;
    }
    // The first file is opened before m_Active is set, so no ping is recorded before that file
    // exists.
    RollOverRecentDepths();
    m_Active = true;
    return true;
}

void CRemoteControl::Stop() {
    if (m_pRecentDepths && m_pRecentDepths->IsOpen()) m_pRecentDepths->Close();
    StopTimer();
    m_Active = false;
}

bool CRemoteControl::StartTimer() {
    m_TickCount = 0;
    // A returned id of 0 counts as failure.
    m_TimerId = m_host.StartTimer(view_timer::kThreeMinute, m_TickPeriodMs);
    return m_TimerId != 0;
}

void CRemoteControl::StopTimer() {
    // The host is called only when a timer is running. The count is reset either way, so a later
    // start begins at tick 0.
    if (m_TimerId != 0) m_host.StopTimer(view_timer::kThreeMinute);
    m_TimerId = 0;
    m_TickCount = 0;
}

bool CRemoteControl::OnTimerTick(ConfigFiles& files) {
    if (++m_TickCount < view_timer::kThreeMinuteTicks) return false;
    m_TickCount = 0;
    // When the timer runs without the mode, as after StartTimer alone, the period still completes
    // and returns true, but nothing is checked or rolled over.
    if (!m_Active) return true;
    // A file whose status cannot be read is skipped until the next check;
    // the recent-depths file rolls over either way.
    files.CheckConfigFile();
    RollOverRecentDepths();
    return true;
}

void CRemoteControl::RollOverRecentDepths() {
    if (!m_pRecentDepths) return;
    // Closing first gives each period a fresh file. With "RecentDepths" off, the file stays
    // closed.
    if (m_pRecentDepths->IsOpen()) m_pRecentDepths->Close();
    if (m_Settings.recentDepths) {
        m_pRecentDepths->SetStoragePath(m_Settings.path);
        m_pRecentDepths->Open();
    }
}

void CRemoteControl::RecordRecentDepths(const PingRecordView& record) {
    if (!m_Active || !m_Settings.recentDepths || !m_pRecentDepths || !m_pRecentDepths->IsOpen()) return;
    m_pRecentDepths->WritePing(record);
}

}  // namespace velmora
