#pragma once
// CRemoteControl: the "3 Minute Check", a remote-control mode in which the
// program watches a configuration file and applies it again whenever another
// program rewrites it, and keeps recent-depth files that it starts afresh
// every three minutes for an outside process to collect.
//
// Timer 5 ticks every 30 s (shorter for tests and the command line); every
// sixth tick the load file is checked (re-read only when its modification
// time changed) and the recent-depths file rolls over. While the mode is
// active, each ping is recorded as the file's switches say.

#include "bathyra/core/hand_over.h"
#include "bathyra/core/remote_control_settings.h"
#include "platform/host/host.h"

namespace velmora {

class ConfigFiles;

class CRemoteControl {
public:
    // `recentDepths` (may be null: no recent-depth files) must outlive this object.
    CRemoteControl(Host& host, RecentDepthsLog* recentDepths);
    // Closes the recent-depths file.
    ~CRemoteControl();
    CRemoteControl(const CRemoteControl&) = delete;
    CRemoteControl& operator=(const CRemoteControl&) = delete;

    RemoteControlSettings& Settings() { return m_Settings; }
    const RemoteControlSettings& Settings() const { return m_Settings; }
    bool Active() const { return m_Active; }
    // Timer 5's id while it runs, else 0.
    int TimerId() const { return m_TimerId; }
    int TickCount() const { return m_TickCount; }
    // The tick period; 30 000 ms unless shortened.
    int TickPeriodMs() const { return m_TickPeriodMs; }
    void SetTickPeriodMs(int ms) { m_TickPeriodMs = ms > 0 ? ms : 1; }
    bool RecentDepthsOpen() const { return m_pRecentDepths && m_pRecentDepths->IsOpen(); }

    // The menu command: starts the mode when inactive, stops it when active.
    void Toggle(ConfigFiles& files);
    // Starting: choose the file to watch, read it, start timer 5 ("no timer"
    // when it cannot be started), open the first recent-depths file. True when active.
    bool Start(ConfigFiles& files);
    // As Start, with the file already at the load path (the command line).
    bool StartFromLoadPath(ConfigFiles& files);
    // Stopping: close the recent-depths file, stop timer 5.
    void Stop();

    // Timer 5 alone, without a file (used by Start; the view offers it).
    bool StartTimer();
    void StopTimer();
    // One tick of timer 5. On the sixth the count returns to 0, the load
    // file is checked and the recent-depths file rolls over; true then.
    bool OnTimerTick(ConfigFiles& files);
    // Close the recent-depths file, if open; open a new one when "RecentDepths" is on.
    void RollOverRecentDepths();

    // A ping, while the mode is active: its depths into the recent-depths file
    // when "RecentDepths" is on and a file is open.
    void RecordRecentDepths(const PingRecordView& record);

private:
    Host& m_host;
    RecentDepthsLog* m_pRecentDepths;
    RemoteControlSettings m_Settings;
    bool m_Active = false;
    int m_TimerId = 0;
    int m_TickCount = 0;
    int m_TickPeriodMs;
};

}  // namespace velmora
