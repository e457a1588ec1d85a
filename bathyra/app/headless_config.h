#pragma once
// The configuration-file options of `bathyra --headless`: --config applies a
// file once the sounder is found (running, parameters valid), then
// --remote-control starts the 3-minute check on its file; --save-config saves
// the sounder's setup when the run ends. Failures are shown through the host
// (as "bathyra: TEXT") and end the run with status 1.

#include "bathyra/app/command_line.h"
#include "bathyra/core/bathyra_view.h"

namespace velmora {

class HeadlessConfig {
public:
    HeadlessConfig(const BathyraOptions& options, Host& host);

    // Before the view's window is created: the remote-control tick.
    void Prepare(CBathyraView& view) const;
    // Asked between messages and ticks: applies the files once the sounder
    // runs. False when a file could not be applied or watched.
    bool OnCycle(CBathyraView& view);
    // At the end of the run, before the view's window goes. False when the file could not be saved.
    bool AtExit(CBathyraView& view);

    // A file was applied or is watched: its exchanges may still be waiting.
    bool Applied() const { return m_Applied && (!m_options.config.empty() || !m_options.remoteControl.empty()); }

private:
    bool Usable(CBathyraView& view, const std::string& path);

    const BathyraOptions& m_options;
    Host& m_host;
    bool m_Applied = false;
};

}  // namespace velmora
