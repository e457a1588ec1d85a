// FlashorCore: profile, link set-up, handshake and the upgrade commands.

#include "flashor/core/flashor_core.h"

#include "serial/link_search.h"

#include <sys/stat.h>

#include <algorithm>

namespace velmora {

namespace {

// The printer module's fixed settings; EstablishLink and ReconnectPcPort apply them in place of
// the profile or option settings.
constexpr LineSettings kPrinterSettings{38400, 8, 0, 0};

// Marks an exchange running for its scope.
class BusyFlag {
public:
    // Restoring the previous value rather than false lets scopes nest: an inner flag that ends
    // leaves busy true for the outer one.
    explicit BusyFlag(bool& flag) : m_flag(flag), m_was(flag) { flag = true; }
    ~BusyFlag() { m_flag = m_was; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

}  // namespace

// m_port and m_status are declared before m_link, so they are constructed before it receives them.
FlashorCore::FlashorCore(Host& host) : m_host(host), m_link(m_port, host, m_status) {
    // The exchanges write lines 1 and 2 themselves: pass on what changed.
    m_link.Firmware().SetRepaint([this] { m_report.PassOnChanges(2); });
}

// Closes the port so it is released with the core.
FlashorCore::~FlashorCore() { m_port.Close(); }

void FlashorCore::ReadProfile(const Profile& profile) {
    constexpr std::string_view kSection = "PC Port";
    m_portPath = profile.GetString(kSection, "Device", {}, 4095);
    LineSettings s;
    s.baud = profile.GetInt(kSection, "Baud Rate", 19200);
    // Unknown rates fall back to 19200. Parity and stop codes are clamped to 0..2, and any data
    // bits other than 7 become 8: Parity=5 reads as 2, Data Bits=6 as 8.
    if (!IsSounderBaudRate(s.baud)) s.baud = 19200;
    s.parity = std::clamp(profile.GetInt(kSection, "Parity", 0), 0, 2);
    s.dataBits = profile.GetInt(kSection, "Data Bits", 8) == 7 ? 7 : 8;
    s.stopCode = std::clamp(profile.GetInt(kSection, "Stop Bits", 0), 0, 2);
    m_settings = s;
    m_autoDetect = profile.GetSwitch(kSection, "AutoDetect", true);
    // A firmware code of 1 selects the printer module; any other value selects the main one.
    m_module = profile.GetInt("Upgrade", "Firmware Code", 0) == 1 ? ProcessorModule::Printer : ProcessorModule::Main;
}

void FlashorCore::WriteProfile(Profile& profile) const {
    constexpr std::string_view kSection = "PC Port";
    profile.WriteInt("Upgrade", "Firmware Code", m_module == ProcessorModule::Printer ? 1 : 0);
    profile.WriteInt(kSection, "Comm Id", 0);
    profile.WriteString(kSection, "Device", m_portPath);
    // The printer's fixed settings are not written, so the remembered main-module settings and
    // auto-detect survive a printer session.
    if (m_module != ProcessorModule::Main) return;
    profile.WriteInt(kSection, "Baud Rate", m_settings.baud);
    profile.WriteInt(kSection, "Parity", m_settings.parity);
    profile.WriteInt(kSection, "Data Bits", m_settings.dataBits);
    profile.WriteInt(kSection, "Stop Bits", m_settings.stopCode);
    profile.WriteSwitch(kSection, "AutoDetect", m_autoDetect);
}

bool FlashorCore::PortAvailable(const std::string& path) {
    struct stat st {};
    // An empty path fails before stat, and regular files or directories fail the character-device
    // test.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool FlashorCore::OpenPort() {
    // Any previous port is closed first, so a repeated call reopens cleanly; an empty path is
    // reported as "Can't open port".
    m_port.Close();
    std::string error;
    if (m_portPath.empty() || !m_port.Open(m_portPath, error)) {
        m_host.ShowMessage(kFlashorCantOpenText, MessageIcon::Error);
        return false;
    }
    return true;
}

bool FlashorCore::Identify() {
    // The result is stored, so Menu's firmwareIdentified reflects the latest attempt, including a
    // failed one.
    m_identified = m_link.GetVersion();
    return m_identified;
}

bool FlashorCore::TestSettings(const LineSettings& settings) {
    // A failure to apply the settings shows a message and fails this attempt only; the search
    // moves on to the next settings.
    if (!m_port.Apply(settings)) {
        m_host.ShowMessage(kFlashorCantSetText, MessageIcon::Error);
        return false;
    }
    if (!m_link.Transport().ProbePrompt()) return false;
    // The link counts as established only once the module identified itself:
    // a prompt alone may come from a boot monitor or another device.
    if (!Identify()) return false;
    SetLine(1, kFlashorEstablishedText);
    return true;
}

void FlashorCore::Handshake() {
    if (m_abort) {
        SetLine(3, kHandshakeAbortedText);
        return;
    }
    Progress(kReadingVersionText);
    if (!Identify()) {
        SetLine(3, kHandshakeFailedText);
        return;
    }
    SetLine(3, kHandshakeOkText);
    // Only the main module is sent the two transmitter commands below.
    if (m_module != ProcessorModule::Main) return;
    // Both transmitters off: a freshly started firmware may be pinging.
    SentenceTransport& t = m_link.Transport();
    (void)t.Write("$pvmr06,0,\r\n");
    (void)t.WriteOrReport("$pvmr09,0,\r\n");
}

// The link state is -1 for failed, 0 for established and -2 for aborted. The printer gets its
// fixed settings and a single test. The main module tests its remembered settings first and, with
// auto-detect, walks SearchOrder(1) until an abort, a lost link or a success, which replaces
// m_settings.
int FlashorCore::EstablishLink() {
    BusyFlag busy(m_busy);
    m_linkState = -1;
    m_abort = false;
    Progress("Please wait.  Scanning port settings for communications link.");
    if (m_module == ProcessorModule::Printer) m_settings = kPrinterSettings;
    if (OpenPort()) {
        Progress(TestingText(m_settings));
        if (TestSettings(m_settings)) {
            m_linkState = 0;
        } else if (m_module == ProcessorModule::Main && m_autoDetect) {
            for (const LineSettings& attempt : SearchOrder(1)) {
                (void)m_host.DispatchOnePending();
                if (m_abort) {
                    m_port.Close();
                    m_linkState = -2;
                    break;
                }
                // A lost link stops the search with state -1, and the port is closed below.
                if (m_port.LinkLost()) break;
                Progress(TestingText(attempt));
                if (TestSettings(attempt)) {
                    m_settings = attempt;
                    m_linkState = 0;
                    break;
                }
            }
        }
        // Only a failure closes the port here: an abort has already closed it, and a success
        // leaves it open.
        if (m_linkState == -1) m_port.Close();
    }
    // StartupReport writes nothing on success; the handshake has already set its lines.
    if (m_linkState == 0) Handshake();
    StartupReport(m_linkState);
    return m_linkState;
}

void FlashorCore::StartupReport(int linkState) {
    if (linkState == -2) {
        SetLine(1, kFlashorAbortedText);
        SetLine(2, kFlashorManualText);
        m_host.ShowMessage(m_status.Line(1), MessageIcon::Error);
    } else if (linkState == -1) {
        SetLine(1, kFlashorNoLinkText);
        m_host.ShowMessage(m_status.Line(1), MessageIcon::Error);
    }
}

// Unlike EstablishLink, this makes one attempt with no search and no start-up report; for the
// printer the given settings are ignored.
int FlashorCore::ReconnectPcPort(const std::string& path, const LineSettings& settings) {
    BusyFlag busy(m_busy);
    ClearLines();
    CloseLink();
    m_portPath = path;
    m_settings = m_module == ProcessorModule::Printer ? kPrinterSettings : settings;
    m_linkState = -1;
    m_abort = false;
    if (OpenPort() && TestSettings(m_settings)) {
        m_linkState = 0;
        Handshake();
    } else {
        m_port.Close();
    }
    return m_linkState;
}

void FlashorCore::CloseLink() {
    // Closing is reported as failed only when a port was open.
    if (m_port.IsOpen() && !m_port.Close()) m_host.ShowMessage(kFlashorCloseFailedText, MessageIcon::Error);
}

bool FlashorCore::DownloadTag(const std::string& path) {
    // Checked before BusyFlag, so a refused command never marks the core busy.
    if (!Enabled(FlashorMenuItem::DownloadTag)) return false;
    BusyFlag busy(m_busy);
    ClearLines();
    DownloadControl control;
    control.cancel = &m_cancelDownload;
    control.progress = m_downloadProgress;
    // The download calls back into Identify, so m_identified follows any re-identification during
    // the transfer.
    control.identify = [this] { return Identify(); };
    const DownloadResult r = m_link.Firmware().DownloadTagFile(m_module, path, control);
    // The port may have moved to other settings during the download; m_settings follows them. A
    // closed port sets the link state to -1, so the menu shows there is no link.
    if (r.newSettings) m_settings = *r.newSettings;
    if (r.portClosed) m_linkState = -1;
    if (r.ok) {
        SetLine(1, kDownloadOkText);
        Handshake();
        return true;
    }
    // Once anything was sent, whatever runs is unknown until it identifies
    // itself again.
    if (r.step != DownloadStep::FileRefused) m_identified = false;
    SetLine(1, kFlashorDownloadFailed1);
    SetLine(2, kFlashorDownloadFailed2);
    return false;
}

void FlashorCore::InitNvm() {
    if (!Enabled(FlashorMenuItem::InitializeNvm)) return;
    BusyFlag busy(m_busy);
    ClearLines();
    m_link.Firmware().InitNvm();
}

void FlashorCore::ProgramPs() {
    if (!Enabled(FlashorMenuItem::ProgramPs)) return;
    BusyFlag busy(m_busy);
    ClearLines();
    m_link.Firmware().ProgramPs(m_module);
}

void FlashorCore::ProgramTx() {
    if (!Enabled(FlashorMenuItem::ProgramTx)) return;
    BusyFlag busy(m_busy);
    ClearLines();
    m_link.Firmware().ProgramTx();
}

std::vector<std::string> FlashorCore::IdentificationLines() const {
    std::vector<std::string> lines;
    for (int n = 1; n <= 3; ++n) lines.push_back(m_link.IdentificationLine(n));
    // Three lines are always returned; for the printer module the third one (index 2) is blanked.
    if (m_module == ProcessorModule::Printer) lines[2].clear();
    return lines;
}

FlashorMenuState FlashorCore::Menu() const {
    // A snapshot by value, so the caller's copy does not follow later changes.
    FlashorMenuState state;
    state.linkState = m_linkState;
    state.module = m_module;
    state.firmwareIdentified = m_identified;
    state.busy = m_busy;
    return state;
}

}  // namespace velmora
