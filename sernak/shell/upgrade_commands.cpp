// Sernak's window: the Upgrades menu. Download Tag asks for the file through
// the host and runs under the Tag File Download dialog (its Cancel stops the
// sending before the next chunk); the other commands hold the mouse and show
// the wait cursor while the sounder answers.

#include "sernak/shell/sernak_program.h"
#include "serial/shell/tag_download_dialog.h"

#include <atomic>

namespace velmora {

bool SernakProgram::IsUpgradeCommand(MenuItem item) {
    switch (item) {
    case MenuItem::DownloadTag:
    case MenuItem::InitializeNvm:
    case MenuItem::ProgramPs:
    case MenuItem::ProgramTx:
    case MenuItem::VerifyTx: return true;
    default: return false;
    }
}

void SernakProgram::RunUpgrade(MenuItem item) {
    if (!MenuEnabled(item, m_core.Menu())) return;
    if (item == MenuItem::DownloadTag) {
        const std::optional<std::string> path = m_host.ChooseOpenFile(TagFileDialogSpec());
        if (!path) return;
        std::atomic<bool> cancel{false};
        RunTagDownload(m_host, m_frame.get(), [&cancel] { cancel = true; },
                       [this, &path, &cancel](const DownloadProgressFn& progress) {
                           return m_core.DownloadTag(*path, &cancel, progress);
                       });
        return;
    }
    m_host.BeginWait();
    switch (item) {
    case MenuItem::InitializeNvm: m_core.InitNvm(); break;
    case MenuItem::ProgramPs: m_core.ProgramPs(); break;
    case MenuItem::ProgramTx: m_core.ProgramTx(); break;
    case MenuItem::VerifyTx: m_core.VerifyTx(); break;
    default: break;
    }
    m_host.EndWait();
}

}  // namespace velmora
