/*
 * A test host that records each message, question and file dialog and answers questions and file
 * choosers from queues the test fills. Timers are only stored as a map from id to period. Posted
 * messages, timers and watched descriptors reach the client set by SetClient only when the test
 * calls DrainOne, DrainAll, FireTimer or ServiceWatched.
 */
#include "platform/host/scripted_host.h"

#include <poll.h>
#include <vector>

namespace velmora {

void ScriptedHost::ShowMessage(std::string_view text, MessageIcon icon) {
    m_messages.push_back({std::string(text), icon});
}

// The question is recorded even when no answer is queued, so a test can still check what was
// asked.
bool ScriptedHost::AskOkCancel(std::string_view caption, std::string_view text) {
    m_questions.push_back({std::string(caption), std::string(text)});
    if (m_okCancel.empty()) return false;  // an unscripted question is cancelled
    const bool ok = m_okCancel.front();
    m_okCancel.pop_front();
    return ok;
}

std::optional<std::string> ScriptedHost::ChooseOpenFile(const FileDialogSpec& spec) {
    m_fileDialogs.push_back(spec);
    // An empty queue answers like a cancelled chooser; a queued nullopt gives the same result but
    // uses up one entry.
    if (m_files.empty()) return std::nullopt;
    auto path = m_files.front();
    m_files.pop_front();
    return path;
}

std::optional<std::string> ScriptedHost::ChooseSaveFile(const FileDialogSpec& spec) {
    // Save uses the same queue and record as open, so answers are taken in call order across both
    // kinds.
    return ChooseOpenFile(spec);
}

void ScriptedHost::BeginWait() {
    ++m_waitDepth;
    // Keeps the deepest nesting: Begin, Begin, End leaves depth 1 and a maximum of 2.
    if (m_waitDepth > m_maxWaitDepth) m_maxWaitDepth = m_waitDepth;
}

void ScriptedHost::EndWait() {
    // An unbalanced EndWait stops at zero instead of going negative.
    if (m_waitDepth > 0) --m_waitDepth;
}

int ScriptedHost::StartTimer(int timerId, int periodMs) {
    // Zero reports a refused timer. A started timer returns its own id, and starting an id again
    // only replaces its period.
    if (m_refuseTimers) return 0;
    m_timers[timerId] = periodMs;
    return timerId;
}

int ScriptedHost::TimerPeriod(int timerId) const {
    const auto it = m_timers.find(timerId);
    return it == m_timers.end() ? 0 : it->second;
}

bool ScriptedHost::DrainOne() {
    if (m_posted.empty()) return false;
    // The message is removed before the client runs, so a message the client posts from
    // OnHostMessage goes behind it and DrainAll still reaches it.
    const PostedMessage message = m_posted.front();
    m_posted.pop_front();
    if (m_client) m_client->OnHostMessage(message);
    return true;
}

int ScriptedHost::DrainAll(int limit) {
    int handled = 0;
    while (handled < limit && DrainOne()) ++handled;
    return handled;
}

bool ScriptedHost::FireTimer(int timerId) {
    if (!TimerRunning(timerId)) return false;
    if (m_client) m_client->OnHostTimer(timerId);
    return true;
}

std::vector<std::string> ScriptedHost::MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : m_messages) texts.push_back(m.text);
    return texts;
}

bool ScriptedHost::WatchReadable(int fd, std::function<void()> ready) {
    if (fd < 0 || !ready) return false;
    m_watched[fd] = std::move(ready);
    return true;
}

int ScriptedHost::ServiceWatched(int timeoutMs) {
    if (m_watched.empty()) return 0;
    std::vector<pollfd> fds;
    for (const auto& [fd, ready] : m_watched) fds.push_back(pollfd{fd, POLLIN, 0});
    // A poll time-out or error returns 0 without calling any callback.
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return 0;
    int served = 0;
    for (const pollfd& p : fds) {
        const auto found = m_watched.find(p.fd);
        // A descriptor unwatched by an earlier callback in this pass is skipped.
        if (p.revents == 0 || found == m_watched.end()) continue;
        // The callback is copied before it runs, so it may unwatch its own descriptor without
        // destroying the function that is executing.
        const std::function<void()> ready = found->second;
        ready();
        ++served;
    }
    return served;
}

}  // namespace velmora
