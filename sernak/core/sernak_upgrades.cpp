// SernakCore: the Upgrades menu on the firmware exchanges shared with Flashor.

#include "sernak/core/sernak_core.h"
#include "serial/firmware_exchanges.h"

namespace velmora {

namespace {

// Status lines for the end of a tag download. On failure both failure lines are set.
constexpr char kDownloadOk[] = "The tag file download was successful.";
constexpr char kDownloadFailed1[] =
    "The tag file download failed to complete successfully or was terminated by the user.";
constexpr char kDownloadFailed2[] = "Please quit this application, and restart the echosounder and this application.";

}  // namespace

// The menu rule is checked first, so the call is refused while busy or unlinked, the same as the
// menu item. The identify callback lets the exchange ask the sounder for its identification
// through this core's sounder. Settings the exchange reports are adopted, and a port it closed
// marks the link as not established.
bool SernakCore::DownloadTag(const std::string& path, std::atomic<bool>* cancel,
                             std::function<void(std::uint64_t, std::uint64_t)> progress) {
    if (!MenuEnabled(MenuItem::DownloadTag, Menu())) return false;
    BusyScope busy(*this);
    ClearLines();
    FirmwareExchanges exchanges(m_sounder->Transport(), m_port, m_status);
    exchanges.SetRepaint([this] { m_host.Repaint(); });
    DownloadControl control;
    control.cancel = cancel;
    control.progress = std::move(progress);
    control.identify = [this] { return m_sounder->GetPvmr00(); };
    const DownloadResult r = exchanges.DownloadTagFile(ProcessorModule::Main, path, control);
    if (r.newSettings) m_settings = *r.newSettings;
    if (r.portClosed) m_linkState = kLinkNotEstablished;
    if (r.ok) {
        SetLine(1, kDownloadOk);
        m_upgradeBlocked = false;
        ScanSetup();
    } else {
        // Every failure except a refused file blocks the programming commands until a scan reads
        // the identification cleanly. A refused file leaves the block as it was.
        if (r.step != DownloadStep::FileRefused) m_upgradeBlocked = true;
        SetLine(1, kDownloadFailed1);
        SetLine(2, kDownloadFailed2);
    }
    m_host.Repaint();
    return r.ok;
}

// Whatever the NVM exchange does, a full scan follows, so the displayed setup is read back from
// the sounder afterwards.
void SernakCore::InitNvm() {
    if (!MenuEnabled(MenuItem::InitializeNvm, Menu())) return;
    BusyScope busy(*this);
    ClearLines();
    SetLine(1, "Sounder is initializing NVM data...");
    FirmwareExchanges(m_sounder->Transport(), m_port, m_status).InitNvm();
    SetLine(2, "Reading parameter setup from sounder...");
    ScanSetup();
    m_host.Repaint();
}

// The same menu rule guards this command, so it is refused while busy, unlinked or after a failed
// download. The exchange runs inside a busy scope.
void SernakCore::ProgramPs() {
    if (!MenuEnabled(MenuItem::ProgramPs, Menu())) return;
    BusyScope busy(*this);
    ClearLines();
    FirmwareExchanges(m_sounder->Transport(), m_port, m_status).ProgramPs(ProcessorModule::Main);
    m_host.Repaint();
}

void SernakCore::ProgramTx() {
    if (!MenuEnabled(MenuItem::ProgramTx, Menu())) return;
    BusyScope busy(*this);
    ClearLines();
    FirmwareExchanges(m_sounder->Transport(), m_port, m_status).ProgramTx();
    m_host.Repaint();
}

void SernakCore::VerifyTx() {
    if (!MenuEnabled(MenuItem::VerifyTx, Menu())) return;
    BusyScope busy(*this);
    ClearLines();
    FirmwareExchanges(m_sounder->Transport(), m_port, m_status).VerifyTx();
    m_host.Repaint();
}

}  // namespace velmora
