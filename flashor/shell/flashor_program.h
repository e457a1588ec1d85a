#pragma once
// Flashor's window program: the core, the frame and the dialogs tied
// together on the Qt host. Start-up asks for the processor, the port and
// auto-detect ("Initial Port Selection", unless a port was named), then
// connects and handshakes under the Connection Status dialog; the menu
// commands run on the core, a download under the Tag File Download dialog.
// At the end the profile gets the choices and the settings found (the
// window's placement is only read) and the port is closed.

#include "common/profile.h"
#include "flashor/core/flashor_core.h"
#include "flashor/shell/flashor_frame.h"
#include "platform/qt/qt_host.h"

#include <functional>
#include <memory>
#include <string>

namespace velmora {

class FlashorProgram final {
public:
    FlashorProgram(QtHost& host, Profile& profile);
    ~FlashorProgram();
    FlashorProgram(const FlashorProgram&) = delete;
    FlashorProgram& operator=(const FlashorProgram&) = delete;

    // Shows the window where the profile placed it.
    void Show();
    // With `askSelection` the Initial Port Selection dialog first (its Cancel
    // returns false: the program ends); else the core's port and module as
    // they are. Then the link and the handshake.
    bool Start(bool askSelection);
    void Run(FlashorMenuItem item);

    FlashorCore& Core() { return m_core; }
    FlashorFrame& Frame() { return *m_frame; }

private:
    // Runs `exchange` with the Connection Status dialog shown.
    void WithStatusDialog(const std::function<void()>& exchange);
    std::vector<std::string> PortList() const;
    void PcPort();
    void DownloadTag();
    void ShowIdentification();
    void About();

    QtHost& m_host;
    Profile& m_profile;
    FlashorCore m_core;
    std::unique_ptr<FlashorFrame> m_frame;
};

}  // namespace velmora
