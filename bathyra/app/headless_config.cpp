/*
 * Runs the configuration-file options of a headless run at fixed points. Prepare sets the
 * remote-control tick, OnCycle applies --config and then starts --remote-control once the sounder
 * runs, and AtExit saves --save-config. Before each file step, Usable checks that the
 * load-configuration command is enabled.
 */
#include "bathyra/app/headless_config.h"

#include "bathyra/core/command_ids.h"

namespace velmora {

HeadlessConfig::HeadlessConfig(const BathyraOptions& options, Host& host) : m_options(options), m_host(host) {}

void HeadlessConfig::Prepare(CBathyraView& view) const {
    if (m_options.rcTickMs) view.RemoteControl().SetTickPeriodMs(static_cast<int>(*m_options.rcTickMs));
}

// The configuration commands need what their menu items need.
bool HeadlessConfig::Usable(CBathyraView& view, const std::string& path) {
    const std::optional<CommandState> state = view.StateOf(command_id::kLoadConfig);
    if (state && state->enabled) return true;
    m_host.ShowMessage(path + ": the sounder's parameters are not valid; configuration files cannot be used",
                       MessageIcon::Error);
    return false;
}

bool HeadlessConfig::OnCycle(CBathyraView& view) {
    // The files are tried only once: m_Applied is set before any attempt, so a failure is not
    // retried. Until the sounder runs, the method just returns true. A failing --config stops the
    // remote-control file from being watched.
    if (m_Applied || !view.Running()) return true;
    m_Applied = true;
    if (!m_options.config.empty()) {
        if (!Usable(view, m_options.config)) return false;
        view.Config().SetLoadPath(m_options.config);
        if (!view.Config().ReadConfigFile()) return false;
    }
    if (!m_options.remoteControl.empty()) {
        if (!Usable(view, m_options.remoteControl)) return false;
        view.Config().SetLoadPath(m_options.remoteControl);
        if (!view.RemoteControl().StartFromLoadPath(view.Config())) return false;
    }
    return true;
}

bool HeadlessConfig::AtExit(CBathyraView& view) {
    if (m_options.saveConfig.empty() || !view.Running()) return true;
    if (!Usable(view, m_options.saveConfig)) return false;
    view.Config().SetSavePath(m_options.saveConfig);
    return view.Config().WriteConfigFile();
}

}  // namespace velmora
