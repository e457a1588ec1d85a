#pragma once
// The sounder actions of `bathyra --headless` that the window offers as menu
// commands: --sync-time (Sync Time without its question) and --load-tag
// (Load Tag with the file named, its progress on standard error). Each runs
// once the sounder runs with valid parameters; their messages go through the
// host as in the window.

#include "bathyra/app/command_line.h"
#include "bathyra/core/bathyra_view.h"

#include <cstdint>
#include <cstdio>

namespace velmora {

class HeadlessSounderActions {
public:
    HeadlessSounderActions(const BathyraOptions& options, std::FILE* progress);

    // Asked between messages and ticks. False when an action failed to start.
    bool OnCycle(CBathyraView& view);
    // Every action asked for has finished.
    bool Done(const CBathyraView& view) const;
    // At the end of the run: false when an action failed or never finished.
    bool Succeeded(const CBathyraView& view) const;

private:
    void ShowProgress(std::uint64_t read, std::uint64_t size);

    const BathyraOptions& m_options;
    std::FILE* m_progress;
    bool m_SyncStarted = false;
    bool m_TagStarted = false;
    int m_LastTenth = -1;
};

}  // namespace velmora
