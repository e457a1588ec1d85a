#pragma once
// Sernak's window program: the core, the frame and the dialogs tied
// together. Start-up shows "Initial Port Selection" (unless the port was
// named on the command line), then the link search under the Connection
// Status dialog; the menu commands run on the core; closing waits while an
// exchange runs, then writes the profile and closes the port.

#include "common/profile.h"
#include "sernak/core/sernak_core.h"
#include "sernak/core/setup_file.h"
#include "sernak/shell/sernak_frame.h"
#include "sernak/shell/sernak_host.h"

#include <functional>
#include <memory>
#include <string>

namespace velmora {

class SernakProgram final : public HostClient {
public:
    SernakProgram(SernakHost& host, Profile& profile);
    ~SernakProgram() override;

    // The port list, the selection (asked when `askSelection`), the search.
    int Start(const std::string& namedPort, bool askSelection);
    void Run(MenuItem item);

    SernakCore& Core() { return m_core; }
    SernakFrame& Frame() { return *m_frame; }

    void OnHostMessage(const PostedMessage&) override {}
    void OnHostTimer(int) override {}

private:
    // Runs `exchange` with the Connection Status dialog shown.
    void WithStatusDialog(const std::function<void()>& exchange);
    void PcPort();
    // A command with a dialog: preset from the current record, sent and verified on OK.
    void RunDialogCommand(MenuItem item);
    // The Upgrades menu (upgrade_commands.cpp).
    static bool IsUpgradeCommand(MenuItem item);
    void RunUpgrade(MenuItem item);

    SernakHost& m_host;
    Profile& m_profile;
    SernakCore m_core;
    CSetupFile m_setupFile{m_core};
    std::unique_ptr<SernakFrame> m_frame;
};

}  // namespace velmora
