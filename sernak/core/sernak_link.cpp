// SernakCore: the port list, the profile and the link set-up.

#include "platform/serial/serial_devices.h"
#include "sernak/core/sernak_core.h"
#include "serial/link_search.h"

#include <algorithm>

namespace velmora {

// The sounder object gets the core's own port and status lines, so each exchange it runs goes
// through m_port and reports into m_status.
SernakCore::SernakCore(Host& host)
    : m_host(host), m_sounder(std::make_unique<CSerialSounder>(m_port, host, m_status)) {}

// The port is closed here so the device descriptor does not outlive the core.
SernakCore::~SernakCore() { m_port.Close(); }

// The list is rebuilt from the enumerated devices each time. extraPath is appended only when it is
// non-empty and not already listed, so it never appears twice: with {a, b}, extra b leaves the
// list as it is and extra c gives {a, b, c}.
void SernakCore::BuildPortList(const std::string& extraPath) {
    m_ports = ListSerialDevices();
    if (!extraPath.empty() && std::find(m_ports.begin(), m_ports.end(), extraPath) == m_ports.end()) {
        m_ports.push_back(extraPath);
    }
}

// An out-of-range index returns false and leaves m_portPath unchanged.
bool SernakCore::SelectPort(int index) {
    if (index < 0 || index >= static_cast<int>(m_ports.size())) return false;
    m_portPath = m_ports[static_cast<std::size_t>(index)];
    return true;
}

// Gives -1 when the stored path is not in the current list, for example a device path read from
// the profile that was not enumerated.
int SernakCore::SelectedIndex() const {
    const auto it = std::find(m_ports.begin(), m_ports.end(), m_portPath);
    return it == m_ports.end() ? -1 : static_cast<int>(it - m_ports.begin());
}

// A stored device path wins. Only when it is empty is "Comm Id" used as an index into m_ports, so
// the port list must be built before this runs. A rate that IsSounderBaudRate rejects becomes
// 19200. Parity and stop codes are clamped to 0..2, so 5 becomes 2, and any data-bit count other
// than 7 becomes 8.
void SernakCore::ReadProfile(const Profile& profile) {
    constexpr std::string_view kSection = "PC Port";
    m_portPath = profile.GetString(kSection, "Device", {}, 4095);
    if (m_portPath.empty()) SelectPort(profile.GetInt(kSection, "Comm Id", 0));
    LineSettings s;
    s.baud = profile.GetInt(kSection, "Baud Rate", 19200);
    if (!IsSounderBaudRate(s.baud)) s.baud = 19200;
    s.parity = std::clamp(profile.GetInt(kSection, "Parity", 0), 0, 2);
    s.dataBits = profile.GetInt(kSection, "Data Bits", 8) == 7 ? 7 : 8;
    s.stopCode = std::clamp(profile.GetInt(kSection, "Stop Bits", 0), 0, 2);
    m_settings = s;
}

void SernakCore::WriteProfile(Profile& profile) const {
    constexpr std::string_view kSection = "PC Port";
    // SelectedIndex gives -1 for an unlisted path, which is written as 0.
    profile.WriteInt(kSection, "Comm Id", std::max(SelectedIndex(), 0));
    profile.WriteString(kSection, "Device", m_portPath);
    profile.WriteInt(kSection, "Baud Rate", m_settings.baud);
    profile.WriteInt(kSection, "Parity", m_settings.parity);
    profile.WriteInt(kSection, "Data Bits", m_settings.dataBits);
    profile.WriteInt(kSection, "Stop Bits", m_settings.stopCode);
}

// Any open port is closed first, so the device is always opened afresh. An empty path fails
// without calling Open, and the error text from Open is not shown.
bool SernakCore::OpenPort(bool report) {
    m_port.Close();
    std::string error;
    if (m_portPath.empty() || !m_port.Open(m_portPath, error)) {
        if (report) m_host.ShowMessage(kPortNotAvailableText, MessageIcon::Error);
        return false;
    }
    return true;
}

// Returns true whenever the port reports a lost link. The state change and message happen only on
// the transition from an open link, so later calls do not repeat them.
bool SernakCore::CheckLinkLost() {
    if (!m_port.LinkLost()) return false;
    m_port.Close();
    if (m_linkState == kLinkOpen) {
        m_linkState = kLinkNotEstablished;
        SetLine(1, kLinkLostText);
        m_host.ShowMessage(kLinkLostText, MessageIcon::Error);
    }
    return true;
}

void SernakCore::ShowTesting(const LineSettings& settings) { Progress(TestingText(settings)); }

// A port that refuses the settings is closed. A missing prompt or identification leaves the port
// open for the next attempt.
bool SernakCore::TestSettings(const LineSettings& settings) {
    // A port closed by an earlier attempt whose settings it refused is
    // opened again: a closed descriptor is never written to.
    if (!m_port.IsOpen() && !OpenPort(false)) return false;
    if (!m_port.Apply(settings)) {
        m_port.Close();
        return false;
    }
    if (!m_sounder->ProbePrompt()) return false;
    // The link counts as established only once the sounder identified itself.
    if (!m_sounder->GetPvmr00()) return false;
    SetLine(1, kLinkEstablishedText);
    return true;
}

// The stored settings are tried first. If the sounder answers and its Pvmr19 reply reads, the line
// settings built from its COM3 setup are tried next. Any failure there falls through to the search
// list.
int SernakCore::OpenAndSearch() {
    BusyScope busy(*this);
    if (!OpenPort(true)) return kLinkNotEstablished;
    ShowTesting(m_settings);
    if (TestSettings(m_settings) && m_sounder->GetPvmr19()) {
        const SounderSetup& c = m_sounder->Current();
        const LineSettings com3 = Com3LineSettings(c.Com3Baud, c.Com3Parity, c.Com3DataFormat);
        ShowTesting(com3);
        if (TestSettings(com3)) {
            m_settings = com3;
            m_linkState = kLinkOpen;
            ScanSetup();
            return m_linkState;
        }
    }
    for (const LineSettings& attempt : SearchOrder(3)) {
        // A silent attempt reads no reply line, so nothing else would hand
        // the Cancel button its click: one waiting message before each attempt.
        m_host.DispatchOnePending();
        if (m_abort) {
            m_port.Close();
            return kLinkAbandoned;
        }
        // A lost link ends the search and goes to the close below, as if nothing answered.
        if (m_port.LinkLost()) break;
        ShowTesting(attempt);
        if (TestSettings(attempt)) {
            m_settings = attempt;
            m_linkState = kLinkOpen;
            ScanSetup();
            return m_linkState;
        }
    }
    // Nothing answered: the port is not left open behind a link that is not there.
    m_port.Close();
    return kLinkNotEstablished;
}

// The state is reset first, so with selectionOk false no port is touched and the report says the
// link was not established.
int SernakCore::EstablishLink(bool selectionOk) {
    m_linkState = kLinkNotEstablished;
    if (selectionOk) {
        m_abort = false;
        Progress("Please wait.  Scanning port settings for communications link.");
        m_linkState = OpenAndSearch();
    }
    StartupReport(m_linkState);
    return m_linkState;
}

// An open link produces no message.
void SernakCore::StartupReport(int linkState) {
    if (linkState == kLinkAbandoned) {
        SetLine(1, "User has aborted the communications link initialization.");
        SetLine(2, "The port must be manually configured to establish the link before proceeding.");
        m_host.ShowMessage(m_status.Line(1), MessageIcon::Error);
    } else if (linkState == kLinkNotEstablished) {
        SetLine(1, "Sernak was unable to initialize the communications link; please confirm the Port ID.");
        SetLine(2, "NOTE: This application will not work with MPM firmware revisions older than V1.01");
        m_host.ShowMessage(m_status.Line(1), MessageIcon::Error);
    }
}

// The new path and settings are stored before the attempt and are kept even when it fails.
int SernakCore::ReconnectPcPort(const std::string& path, const LineSettings& settings) {
    BusyScope busy(*this);
    m_portPath = path;
    m_settings = settings;
    m_linkState = kLinkNotEstablished;
    m_abort = false;
    if (OpenPort(false) && TestSettings(m_settings)) {
        m_linkState = kLinkOpen;
        ScanSetup();
    } else {
        m_port.Close();
    }
    return m_linkState;
}

void SernakCore::CloseLink() {
    // A failed close is reported only when the port was open.
    if (m_port.IsOpen() && !m_port.Close()) m_host.ShowMessage(kCloseFailedText, MessageIcon::Error);
}

}  // namespace velmora
