#pragma once
// Flashor's core (what its view owns, without a toolkit): the processor
// module being upgraded, the serial link and its set-up (fixed settings for
// the printer module, the remembered settings and a one-pass search for the
// main module), the handshake, the download and programming commands with
// their result texts, the six status lines, the menu state and the profile.
// The headless front end (and a window) drive it.

#include "common/profile.h"
#include "flashor/core/flashor_link.h"
#include "flashor/core/flashor_menu.h"
#include "platform/host/host.h"
#include "platform/serial/line_settings.h"
#include "platform/serial/serial_port.h"
#include "serial/firmware_exchanges.h"
#include "serial/status_lines.h"
#include "serial/status_report.h"

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr char kFlashorCantOpenText[] = "Can't open port";
inline constexpr char kFlashorCantSetText[] = "Can't set port state";
inline constexpr char kFlashorPortNotAvailableText[] = "Selected port is not available.";
inline constexpr char kFlashorNoLinkText[] =
    "Unable to initialize the communications link; please confirm the port selection/settings.";
inline constexpr char kFlashorAbortedText[] = "User has aborted the communications link initialization.";
inline constexpr char kFlashorManualText[] =
    "The port must be manually configured to establish the link before proceeding.";
inline constexpr char kFlashorEstablishedText[] = "Communications link was successfully established.";
inline constexpr char kHandshakeAbortedText[] =
    "The parameter scan of the echosounder's current settings was terminated by the user.";
inline constexpr char kHandshakeFailedText[] = "Processor failed to respond to handshake request.";
inline constexpr char kHandshakeOkText[] = "Processor responded successfully to handshake request.";
inline constexpr char kReadingVersionText[] = "Reading Version data... ";
inline constexpr char kDownloadOkText[] = "The tag file download was successful.";
inline constexpr char kFlashorDownloadFailed1[] =
    "The tag file download failed to complete successfully or was terminated by the user. If you wish to retry,";
inline constexpr char kFlashorDownloadFailed2[] =
    "it may be necessary to quit this application, restart the echosounder and and then restart this application.";
inline constexpr char kFlashorCloseFailedText[] = "Error occurred closing the Comm port";

class FlashorCore {
public:
    explicit FlashorCore(Host& host);
    ~FlashorCore();
    FlashorCore(const FlashorCore&) = delete;
    FlashorCore& operator=(const FlashorCore&) = delete;

    // --- choices and profile ---
    void SetModule(ProcessorModule module) { m_module = module; }
    ProcessorModule Module() const { return m_module; }
    void SetAutoDetect(bool on) { m_autoDetect = on; }
    bool AutoDetect() const { return m_autoDetect; }
    void SetPortPath(std::string path) { m_portPath = std::move(path); }
    const std::string& PortPath() const { return m_portPath; }
    const LineSettings& Settings() const { return m_settings; }
    void SetSettings(const LineSettings& settings) { m_settings = settings; }
    // "PC Port" (device, settings, "AutoDetect") and "Upgrade" ("Firmware
    // Code") of Flashor's profile; the line settings and "AutoDetect" are
    // written only for the main module.
    void ReadProfile(const Profile& profile);
    void WriteProfile(Profile& profile) const;

    // --- link set-up ---
    // The selection's check: the device exists and is a character device.
    static bool PortAvailable(const std::string& path);
    // After "Initial Port Selection" OK (and, for the main module without
    // auto-detect, the "PC Comm Port Setup" settings): connect, handshake,
    // and the start-up report. The link state.
    int EstablishLink();
    bool TestSettings(const LineSettings& settings);
    // "PC Port": the new settings, one re-open and one test, handshake on success.
    int ReconnectPcPort(const std::string& path, const LineSettings& settings);
    void Handshake();
    void CloseLink();
    int LinkState() const { return m_linkState; }
    void Abort() { m_abort = true; }

    // --- commands ---
    // "Download Tag" with a chosen file: the download, its result texts, and
    // the handshake after a success. The port follows a 19200 fallback.
    bool DownloadTag(const std::string& path);
    void CancelDownload() { m_cancelDownload = true; }
    void InitNvm();
    void ProgramPs();
    void ProgramTx();
    // "Identification": the three lines after the company line (the third
    // empty for the printer module); nothing is queried.
    std::vector<std::string> IdentificationLines() const;

    FlashorMenuState Menu() const;
    bool Enabled(FlashorMenuItem item) const { return FlashorMenuEnabled(item, Menu()); }

    // The Connection Status text while that dialog is shown.
    void SetProgressSink(StatusReport::ProgressSink sink) { m_report.SetProgressSink(std::move(sink)); }
    // After every change of a status line.
    void SetStatusObserver(StatusReport::Observer observer) { m_report.SetObserver(std::move(observer)); }
    // After every chunk of a download: bytes sent, the file's length.
    void SetDownloadProgress(std::function<void(std::uint64_t, std::uint64_t)> progress) {
        m_downloadProgress = std::move(progress);
    }

    StatusLines& Status() { return m_status; }
    CFlashorLink& Link() { return m_link; }
    SerialPort& Port() { return m_port; }
    void ClearLines() { m_report.ClearLines(); }

private:
    void SetLine(int line, std::string_view text) { m_report.SetLine(line, text); }
    void Progress(std::string_view text) const { m_report.Progress(text); }
    bool OpenPort();
    void StartupReport(int linkState);
    bool Identify();

    Host& m_host;
    SerialPort m_port;
    StatusLines m_status;
    StatusReport m_report{m_status};
    CFlashorLink m_link;
    ProcessorModule m_module = ProcessorModule::Main;
    bool m_autoDetect = true;
    std::string m_portPath;
    LineSettings m_settings{19200, 8, 0, 0};
    int m_linkState = -1;
    bool m_abort = false;
    bool m_busy = false;
    bool m_identified = false;
    std::atomic<bool> m_cancelDownload{false};
    std::function<void(std::uint64_t, std::uint64_t)> m_downloadProgress;
};

}  // namespace velmora
