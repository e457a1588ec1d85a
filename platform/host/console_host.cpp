/*
 * Implements the host for command-line front ends. Message boxes are counted and printed with the
 * prefix to the options' stream, questions get the configured answer, and both file choosers pop
 * paths from one queue. Run alternates between handing out posted messages and firing the
 * earliest-due timer, calling the client for each. Time is either steady-clock milliseconds since
 * construction or a virtual count that only Advance moves forward; in fast mode Now adds that
 * count to the local time captured at construction.
 */
#include "platform/host/console_host.h"

#include <algorithm>
#include <ctime>
#include <thread>

namespace velmora {

ConsoleHost::ConsoleHost() : ConsoleHost(Options{}) {}

ConsoleHost::ConsoleHost(Options options)
    : m_options(std::move(options)), m_start(Clock::now()), m_startLocal(SystemLocalTime()) {}

void ConsoleHost::ShowMessage(std::string_view text, MessageIcon) {
    // Counted even when the messages stream is null, so MessageCount still reflects silenced runs.
    ++m_messageCount;
    if (m_options.messages) {
        std::fprintf(m_options.messages, "%s%.*s\n", m_options.prefix.c_str(), static_cast<int>(text.size()),
                     text.data());
        std::fflush(m_options.messages);
    }
}

bool ConsoleHost::AskOkCancel(std::string_view caption, std::string_view text) {
    if (m_options.messages) {
        std::fprintf(m_options.messages, "%s%.*s: %.*s [%s]\n", m_options.prefix.c_str(),
                     static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data(), m_options.answerOk ? "OK" : "Cancel");
    }
    return m_options.answerOk;
}

std::optional<std::string> ConsoleHost::ChooseOpenFile(const FileDialogSpec&) {
    if (m_options.files.empty()) return std::nullopt;
    std::string path = m_options.files.front();
    m_options.files.pop_front();
    return path;
}

// Save and open choosers share one queue, so their answers are consumed in a single combined
// order.
std::optional<std::string> ConsoleHost::ChooseSaveFile(const FileDialogSpec& spec) { return ChooseOpenFile(spec); }

bool ConsoleHost::DispatchOnePending() {
    if (m_posted.empty()) return false;
    const PostedMessage message = m_posted.front();
    m_posted.pop_front();
    if (m_client) m_client->OnHostMessage(message);
    return true;
}

int ConsoleHost::StartTimer(int timerId, int periodMs) {
    // A period of 0 becomes 1; restarting an id replaces its entry, with the first tick one period
    // from now.
    periodMs = std::max(periodMs, kShortestTimerPeriodMs);
    m_timers[timerId] = Timer{periodMs, ElapsedMs() + periodMs};
    return timerId;
}

long long ConsoleHost::ElapsedMs() const {
    if (m_options.fastTime) return m_virtualMs;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start).count();
}

void ConsoleHost::Advance(long long toMs) {
    if (m_options.fastTime) {
        // Virtual time never runs backwards: advancing to an earlier time does nothing, and no
        // sleep happens.
        if (toMs > m_virtualMs) m_virtualMs = toMs;
        return;
    }
    const long long now = ElapsedMs();
    if (toMs > now) std::this_thread::sleep_for(std::chrono::milliseconds(toMs - now));
}

void ConsoleHost::Pause(int milliseconds) { Advance(ElapsedMs() + milliseconds); }

LocalDateTime ConsoleHost::Now() const {
    if (!m_options.fastTime) return SystemLocalTime();
    // Virtual time runs on from the wall-clock time at which the host was made.
    std::tm tm {};
    tm.tm_year = m_startLocal.year - 1900;
    tm.tm_mon = m_startLocal.month - 1;
    tm.tm_mday = m_startLocal.day;
    tm.tm_hour = m_startLocal.hour;
    tm.tm_min = m_startLocal.minute;
    tm.tm_sec = m_startLocal.second;
    // Letting mktime decide daylight saving avoids an hour shift across a DST change.
    tm.tm_isdst = -1;
    const long long totalMs = m_startLocal.millisecond + m_virtualMs;
    // mktime normalises the overflowing seconds; e.g. start millisecond 500 plus virtual 2700
    // gives 3200, so 3 s are added and millisecond is 200.
    tm.tm_sec += static_cast<int>(totalMs / 1000);
    std::mktime(&tm);
    LocalDateTime now;
    now.year = tm.tm_year + 1900;
    now.month = tm.tm_mon + 1;
    now.day = tm.tm_mday;
    now.dayOfYear = tm.tm_yday + 1;
    now.hour = tm.tm_hour;
    now.minute = tm.tm_min;
    now.second = tm.tm_sec;
    now.millisecond = static_cast<int>(totalMs % 1000);
    return now;
}

void ConsoleHost::Trace(std::string_view text) {
    if (m_options.trace && m_options.messages) {
        std::fprintf(m_options.messages, "trace: %.*s\n", static_cast<int>(text.size()), text.data());
    }
}

bool ConsoleHost::Run(const std::function<bool()>& done) {
    m_quit = false;
    while (!m_quit) {
        if (done && done()) return true;
        // Posted messages go before timers; continue rechecks `done` after each one.
        if (DispatchOnePending()) continue;
        // No pending messages and no timers means nothing can ever happen, so the loop reports
        // that.
        if (m_timers.empty()) return false;
        // The timer due first; among equal times the lowest id, as timers are kept in id order.
        auto next = m_timers.begin();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.dueMs < next->second.dueMs) next = it;
        }
        const int id = next->first;
        Advance(next->second.dueMs);
        // The next tick is one period on but never in the past; due 100 with period 10 reached at
        // real 135 becomes 135, not a burst of catch-up ticks.
        next->second.dueMs = std::max(next->second.dueMs + next->second.periodMs, ElapsedMs());
        if (m_client) m_client->OnHostTimer(id);
    }
    return true;
}

}  // namespace velmora
