/*
 * Runs the --load-tag and --sync-time actions against the view, each started at most once from
 * OnCycle, and only once the sounder runs with valid parameters. The tag load is started first;
 * the sync is held back until neither a tag load nor an identify request is outstanding. Done and
 * Succeeded read the view's request flags and results, so they describe the run only after OnCycle
 * has been asked.
 */
#include "bathyra/app/headless_sounder_actions.h"

#include <cinttypes>

namespace velmora {

HeadlessSounderActions::HeadlessSounderActions(const BathyraOptions& options, std::FILE* progress)
    : m_options(options), m_progress(progress) {}

bool HeadlessSounderActions::OnCycle(CBathyraView& view) {
    if (!view.Running() || !view.ParametersValid()) return true;
    // The firmware first: a sync before it would be undone by the new firmware's start.
    if (!m_options.loadTag.empty() && !m_TagStarted) {
        m_TagStarted = true;
        // The progress callback captures this object, so it must outlive the download.
        view.TagFiles().SetProgress([this](std::uint64_t read, std::uint64_t size) { ShowProgress(read, size); });
        if (!view.LoadTagFile(m_options.loadTag)) return false;
        // Returning right after the load starts keeps the sync from starting in the same cycle.
        return true;
    }
    // The sync also waits for a pending identify request to clear, not only for the tag load.
    if (m_options.syncTime && !m_SyncStarted && !view.EchoScsi().Requests().loadTag && !view.EchoScsi().Requests().identify) {
        m_SyncStarted = true;
        return view.SyncTime(false);
    }
    return true;
}

bool HeadlessSounderActions::Done(const CBathyraView& view) const {
    const bool tagDone = m_options.loadTag.empty() ||
                         (m_TagStarted && !view.EchoScsi().Requests().loadTag && !view.EchoScsi().Requests().identify);
    const bool syncDone = !m_options.syncTime || (m_SyncStarted && !view.TimeSyncInProgress());
    return tagDone && syncDone;
}

bool HeadlessSounderActions::Succeeded(const CBathyraView& view) const {
    if (!Done(view)) return false;
    if (!m_options.loadTag.empty() && !view.EchoScsi().LastDownloadComplete()) return false;
    if (m_options.syncTime && !view.TimeSyncSucceeded()) return false;
    return true;
}

void HeadlessSounderActions::ShowProgress(std::uint64_t read, std::uint64_t size) {
    if (!m_progress || size == 0) return;
    // Example: 2500 of 10000 bytes gives tenth 2, printed as 20%. Because m_LastTenth starts at
    // -1, the first call always prints.
    const int tenth = static_cast<int>(read * 10 / size);
    if (tenth == m_LastTenth) return;
    m_LastTenth = tenth;
    std::fprintf(m_progress, "bathyra: tag download: %" PRIu64 " of %" PRIu64 " bytes (%d%%)\n", read, size,
                 tenth * 10);
    std::fflush(m_progress);
}

}  // namespace velmora
