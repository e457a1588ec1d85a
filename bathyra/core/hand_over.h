#pragma once
// Where the control cycle hands over to the parts of Bathyra that later issues
// add: echo processing, the dialogs, the clock, the remote-control mode and
// the settings. The view calls these at fixed points of the cycle; each has a
// default that does nothing (or, for echo processing, only decodes), so the
// cycle runs complete without them. See docs/bathyra-core.md.

#include <string>
#include <string_view>

namespace velmora {

class CSounder;
class PingRecordView;

// What is done with each ping (CProcessEchoData). Called after result 6, in
// this order: the LF carrier (if fetched), the HF carrier (if fetched), the ping.
class EchoProcessing {
public:
    virtual ~EchoProcessing() = default;
    virtual void ProcessNewLfCarrierData() = 0;
    virtual void ProcessNewHfCarrierData() = 0;
    // Must begin by decoding the record (CSounder::DecodePing).
    virtual void ProcessNewPing() = 0;
    // The working units changed: recompute the echogram's grid and labels.
    virtual void Relabel() = 0;
    // Timer 3 expired: the thermal recorder's 3000 ms port time-out.
    virtual void OnRecorderTimer() {}
};

// The view's dialogs.
class DialogHooks {
public:
    virtual ~DialogHooks() = default;
    // After an exchange of block A: refresh HF, LF, Range Setup, Bar Check,
    // Controls, Event Marks, Tracking Gate, Depths Display and Pinger Mode.
    virtual void RefreshBlockADialogs() {}
    // After an exchange of block B: refresh the open multiplexer dialogs.
    virtual void RefreshMultiplexerDialogs() {}
    // After the sounder was found: reopen the control dialogs open at the last exit.
    virtual void DisplayActiveDialogs(bool /*hfMultiplexer*/, bool /*lfMultiplexer*/) {}
    // A dialog posted its closing message (view_message::k...Closed).
    virtual void OnDialogClosed(int /*message*/) {}
    // Shutdown: close the control dialogs (keeping their open flags and
    // rectangles) and destroy the modeless ones.
    virtual void CloseDialogs() {}
    // "Depth Log: Configure": open the depth-string dialog.
    virtual void OpenDepthLogConfigure() {}
};

// Told of every sixth tick of timer 5, after the view's own configuration
// check and recent-depths rollover (CRemoteControl) have run.
class RemoteControlHook {
public:
    virtual ~RemoteControlHook() = default;
    virtual void OnThreeMinuteCheck() = 0;
};

// The recent-depths files of the remote-control mode (the line-file
// recording's writer): one file at a time, named from the clock when opened,
// one line per ping.
class RecentDepthsLog {
public:
    virtual ~RecentDepthsLog() = default;
    // The folder of the next file; empty means the current folder.
    virtual void SetStoragePath(std::string path) = 0;
    // False (with its message shown) when no file could be made.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual void WritePing(const PingRecordView& record) = 0;
};

// Program settings kept by other parts (display, line files): read while the
// view is constructed, after the view's own; written when its window goes,
// before the view's own.
class SettingsHook {
public:
    virtual ~SettingsHook() = default;
    virtual void ReadINIData() = 0;
    virtual void WriteINIData() = 0;
};

// Watches the cycle from outside (the command-line front end's printer).
class CycleObserver {
public:
    virtual ~CycleObserver() = default;
    // After every identification (result 8), before the version check's message.
    virtual void OnIdentified(const CSounder&) {}
    // After each ping was processed.
    virtual void OnPingProcessed(const CSounder&) {}
    // The search or the identification failed (result 2).
    virtual void OnSearchFailed() {}
};

}  // namespace velmora
