#pragma once
// Sernak's core on a real pseudo-terminal against the simulated sounder's
// COM3 (in the same process), with a scripted host and a record of the
// Connection Status texts and status-line changes.

#include "platform/host/scripted_host.h"
#include "sernak/core/sernak_core.h"
#include "simulator/pty_com3.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

inline sim::SounderConfig SernakSounder() {
    sim::SounderConfig config;
    config.startTimeOfDayMs = 10u * 3'600'000u;
    return config;
}

class SernakLink : public HostClient {
public:
    explicit SernakLink(const sim::SounderConfig& config = SernakSounder()) : m_sounder(config, m_clock) {
        m_com3 = std::make_unique<sim::PtyCom3>(m_sounder, sim::PtyCom3Options{});
        std::string error;
        EXPECT_TRUE(m_com3->Start(error)) << error;
        m_host.SetClient(this);
        m_core = std::make_unique<SernakCore>(m_host);
        m_core->SetPortPath(m_com3->DevicePath());
        m_core->SetProgressSink([this](std::string_view text) {
            m_progress.emplace_back(text);
            if (m_onProgress) m_onProgress(m_progress.back());
        });
        m_core->SetStatusObserver([this](int line, const std::string& text) {
            m_statusLog.push_back(std::to_string(line) + ": " + text);
        });
    }

    // A posted message stands for the Cancel button of the Connection Status dialog.
    void OnHostMessage(const PostedMessage&) override { m_core->Abort(); }
    void OnHostTimer(int) override {}

    // Brings the link up at COM3's settings (9600, 8 data, 1 stop) and scans.
    void Connect() {
        ASSERT_EQ(m_core->ReconnectPcPort(m_com3->DevicePath(), {9600, 8, 0, 0}), kLinkOpen);
        m_progress.clear();
        m_statusLog.clear();
    }

    std::vector<std::string> Attempts() const {
        std::vector<std::string> out;
        for (const auto& t : m_progress) {
            if (t.starts_with("Testing ")) out.push_back(t);
        }
        return out;
    }
    bool StatusEverHeld(const std::string& entry) const {
        return std::find(m_statusLog.begin(), m_statusLog.end(), entry) != m_statusLog.end();
    }

    sim::SimulatedSounder& Sounder() { return m_sounder; }
    sim::PtyCom3& Com3() { return *m_com3; }
    SernakCore& Core() { return *m_core; }
    ScriptedHost& HostUsed() { return m_host; }
    std::vector<std::string>& Progress() { return m_progress; }
    void OnProgress(std::function<void(const std::string&)> f) { m_onProgress = std::move(f); }

private:
    sim::SteadySimClock m_clock;
    sim::SimulatedSounder m_sounder;
    std::unique_ptr<sim::PtyCom3> m_com3;
    ScriptedHost m_host;
    std::unique_ptr<SernakCore> m_core;
    std::vector<std::string> m_progress;
    std::vector<std::string> m_statusLog;
    std::function<void(const std::string&)> m_onProgress;
};

}  // namespace velmora::test
