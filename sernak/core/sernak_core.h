#pragma once
// Sernak's core (what its view owns, without a toolkit): the serial link and
// its set-up (port list, the search over line settings, the link state), the
// sounder's setup read by the scan, the send-and-verify change flows, the six
// status lines and the link part of the profile. The Qt window and the
// headless front end both drive it.
//
// Everything runs on the caller's thread. The search and the scan read
// replies through the host, which dispatches one window message per reply
// line, so a Cancel button can call Abort(); the flag is tested before each
// attempt and before each query. While an exchange runs Busy() is true: every
// command is refused and closing waits.

#include "common/profile.h"
#include "platform/host/host.h"
#include "platform/serial/line_settings.h"
#include "platform/serial/serial_port.h"
#include "sernak/core/sernak_commands.h"
#include "sernak/core/sernak_menu.h"
#include "serial/serial_sounder.h"
#include "serial/status_lines.h"
#include "serial/status_report.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr int kLinkOpen = 0;
inline constexpr int kLinkNotEstablished = -1;
inline constexpr int kLinkAbandoned = -2;

inline constexpr char kPortNotAvailableText[] = "Port is not available.";
inline constexpr char kLinkEstablishedText[] = "Communications link was successfully established.";
inline constexpr char kCloseFailedText[] = "Error occurred closing the Comm port";
inline constexpr char kLinkLostText[] = "The communications link to the echosounder was lost.";
inline constexpr char kPortCannotFollowText[] =
    "The PC port could not be set to the echosounder's new COM3 settings; the link is closed.";
inline constexpr char kScanReadText[] = "The data setup in the echosounder was successfully read.";
inline constexpr char kScanFailedText[] = "Failed to read one or more of the data parameters in the echosounder.";
inline constexpr char kScanAbortedText[] =
    "The parameter scan of the echosounder's current settings was terminated by the user.";
inline constexpr char kOldFirmwareText[] =
    "The Echosounder contains firmware of an old version not supported by this application.";

// The result of a change command: whether its success text was shown, and
// whether it ran at all (a confirmation answered with Cancel runs nothing).
enum class ChangeOutcome { Verified, Failed, NotRun };

class SernakCore {
public:
    explicit SernakCore(Host& host);
    ~SernakCore();
    SernakCore(const SernakCore&) = delete;
    SernakCore& operator=(const SernakCore&) = delete;

    // --- port list and link settings ---
    // The host's serial devices, plus `extraPath` (a device the user named)
    // when it is not one of them. The chosen device stays chosen by its path.
    void BuildPortList(const std::string& extraPath = {});
    const std::vector<std::string>& PortList() const { return m_ports; }
    // Chooses the port by list index; false (nothing changes) outside the list.
    bool SelectPort(int index);
    // The list index of the chosen device, -1 when it is not in the list.
    int SelectedIndex() const;
    void SetPortPath(std::string path) { m_portPath = std::move(path); }
    const std::string& PortPath() const { return m_portPath; }
    const LineSettings& Settings() const { return m_settings; }
    void SetSettings(const LineSettings& settings) { m_settings = settings; }

    // The "PC Port" section of Sernak.ini, values clamped to what the link takes.
    void ReadProfile(const Profile& profile);
    void WriteProfile(Profile& profile) const;

    // --- link set-up ---
    // Start-up after "Initial Port Selection": OK runs OpenAndSearch under the
    // Connection Status texts, Cancel gives -1; then the start-up report.
    int EstablishLink(bool selectionOk);
    int OpenAndSearch();
    bool TestSettings(const LineSettings& settings);
    void ShowTesting(const LineSettings& settings);
    void StartupReport(int linkState);
    // "PC Port" after its dialog: the new settings (or the old on Cancel),
    // one re-open and one test, no search.
    int ReconnectPcPort(const std::string& path, const LineSettings& settings);
    // Closes the port (end of the program or before "PC Port").
    void CloseLink();
    int LinkState() const { return m_linkState; }

    void Abort() { m_abort = true; }
    bool AbortRequested() const { return m_abort; }
    void ClearAbort() { m_abort = false; }
    bool Busy() const { return m_busy; }

    // The Connection Status text goes here while that dialog is shown; an
    // empty function when none is.
    void SetProgressSink(StatusReport::ProgressSink sink) { m_report.SetProgressSink(std::move(sink)); }
    // Called after every change of a status line (the window repaints, the
    // headless run prints).
    void SetStatusObserver(StatusReport::Observer observer) { m_report.SetObserver(std::move(observer)); }

    // --- scan and changes ---
    bool ScanSetup();
    // "Rescan Sounder Setup": empty lines, clear the abort flag, scan.
    bool Rescan();
    // The send-and-verify of a group from the desired record.
    ChangeOutcome SendAndVerify(ChangeGroup group);
    // Starts a change flow: empties the status lines and fills the desired
    // record from the current one (fields a dialog does not show keep the
    // sounder's values).
    SounderSetup& BeginChange();
    // Writes every group of the desired record the sounder has (the setup-file
    // load), nothing queried, sentence 19 last, then the PC port follows COM3.
    // False when a write could not go or the port could not follow.
    bool SendWholeSetup();
    // The set sentences SendWholeSetup sends for these flags, in order.
    static std::vector<int> WholeSetupOrder(std::int32_t flagsLow, bool hfFitted, bool lfFitted);
    // A command without a dialog, with its confirmations.
    ChangeOutcome RunDirect(const DirectCommand& command);
    // "740 Identification": the rows of the identification box as "label value" lines.
    std::vector<std::string> IdentificationLines() const;

    // --- Upgrades menu (sernak_upgrades.cpp) ---
    // "Download Tag" with a chosen file; the setup scan after a success. The
    // port follows a 19200 fallback.
    bool DownloadTag(const std::string& path, std::atomic<bool>* cancel = nullptr,
                     std::function<void(std::uint64_t, std::uint64_t)> progress = {});
    void InitNvm();
    void ProgramPs();
    void ProgramTx();
    void VerifyTx();

    // --- state for the menus and the view ---
    MenuState Menu() const;
    bool FirmwareFlag() const { return m_firmwareFlag; }
    const std::vector<int>& LastScanQueries() const { return m_scanQueries; }
    StatusLines& Status() { return m_status; }
    CSerialSounder& Sounder() { return *m_sounder; }
    SerialPort& Port() { return m_port; }
    Host& HostInterface() { return m_host; }

    // Empties the six status lines (each command starts so).
    void ClearLines() { m_report.ClearLines(); }
    // Sets one status line, observers told (the setup-file load's progress).
    void ShowLine(int line, std::string_view text) { SetLine(line, text); }

private:
    // Marks an exchange running for its duration.
    class BusyScope {
    public:
        explicit BusyScope(SernakCore& core) : m_core(core), m_was(core.m_busy) { core.m_busy = true; }
        ~BusyScope() { m_core.m_busy = m_was; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        SernakCore& m_core;
        bool m_was;
    };

    void SetLine(int line, std::string_view text) { m_report.SetLine(line, text); }
    void Progress(std::string_view text) const { m_report.Progress(text); }
    bool OpenPort(bool report);
    // A lost link turns into link state -1 and one message; true when lost.
    bool CheckLinkLost();
    bool ScanQuery(int number, bool& allGood);
    bool SendSet(int number);
    // After sentence 19: the PC port follows COM3. False (port closed, link
    // -1, one message) when the port cannot take the settings.
    bool FollowCom3();

    Host& m_host;
    SerialPort m_port;
    StatusLines m_status;
    StatusReport m_report{m_status};
    std::unique_ptr<CSerialSounder> m_sounder;
    std::vector<std::string> m_ports;
    std::string m_portPath;
    LineSettings m_settings{19200, 8, 0, 0};
    int m_linkState = kLinkNotEstablished;
    bool m_abort = false;
    bool m_busy = false;
    bool m_firmwareFlag = false;
    // Set by a failed download that sent anything, cleared by the next
    // identification: programming stays disabled meanwhile.
    bool m_upgradeBlocked = false;
    std::int32_t m_flagsHigh = 0;
    std::int32_t m_flagsLow = 0;
    bool m_lfFitted = false;
    bool m_hfFitted = false;
    std::vector<int> m_scanQueries;
};

}  // namespace velmora
