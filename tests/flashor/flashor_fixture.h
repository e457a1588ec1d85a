/*
 * FlashorRig gives each test a simulated sounder on a steady clock, its COM3 for the chosen module
 * started on a pseudo-terminal, and a FlashorCore already pointed at that terminal's device path
 * at 9600 with shortened timing bounds. Tests then drive the core, script faults through Com3(),
 * and read back the sounder's state. Declaration order matters: m_clock precedes m_sounder, which
 * takes it in the constructor, and m_host precedes m_core, which is built from it. Tag files go to
 * a directory of the rig's own, removed when the rig is destroyed.
 */
#pragma once
// A simulated sounder whose COM3 (main or printer module) runs on a pty, and a
// Flashor core whose port is that pty; tag files in a temporary directory.

#include "flashor/core/flashor_core.h"
#include "platform/host/scripted_host.h"
#include "simulator/pty_com3.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace velmora::test {

class FlashorRig {
public:
    explicit FlashorRig(sim::ProcessorModule module = sim::ProcessorModule::Main) : m_sounder(Config(), m_clock) {
        sim::PtyCom3Options options;
        options.module = module;
        m_com3 = std::make_unique<sim::PtyCom3>(m_sounder, options);
        std::string error;
        // EXPECT rather than ASSERT: a failed start is recorded as a test failure, but
        // construction goes on and the core still gets the device path.
        EXPECT_TRUE(m_com3->Start(error)) << error;
        m_core.SetPortPath(m_com3->DevicePath());
        // Maps the simulator's module enum onto the core's own, so core and COM3 always agree on
        // the module.
        m_core.SetModule(module == sim::ProcessorModule::Main ? ProcessorModule::Main : ProcessorModule::Printer);
        m_core.SetSettings({9600, 8, 0, 0});
        m_core.Link().Transport().SetSilenceBoundMs(1000);
        m_core.Link().Firmware().SetPromptBoundMs(1500);
        m_core.Link().Firmware().SetPauseScale(0.02);
        // The process id and this rig's address together keep directories distinct across test
        // processes and across rigs alive at once in one process.
        m_dir = std::filesystem::temp_directory_path() /
                ("velmora_flashor_" + std::to_string(::getpid()) + "_" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(m_dir);
    }
    ~FlashorRig() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    static sim::SounderConfig Config() {
        sim::SounderConfig config;
        // 10 × 3,600,000 ms = 36,000,000 ms, so the sounder's clock starts at 10:00.
        config.startTimeOfDayMs = 10u * 3'600'000u;
        return config;
    }

    std::string WriteTag(const std::string& name, const std::string& bytes) {
        const auto path = m_dir / name;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // whole before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Waits (bounded) until `done` holds; false when it never did.
    static bool WaitFor(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is checked before the deadline, so it gets one more look after 5 s; polls
        // are 5 ms apart.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    sim::SimulatedSounder& Sounder() { return m_sounder; }
    sim::PtyCom3& Com3() { return *m_com3; }
    FlashorCore& Core() { return m_core; }
    ScriptedHost& HostUsed() { return m_host; }

private:
    sim::SteadySimClock m_clock;
    sim::SimulatedSounder m_sounder;
    std::unique_ptr<sim::PtyCom3> m_com3;
    ScriptedHost m_host;
    FlashorCore m_core{m_host};
    std::filesystem::path m_dir;
};

}  // namespace velmora::test
