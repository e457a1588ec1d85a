#pragma once
// A simulated sounder with its COM3 on a pseudo-terminal, and the PC's port
// opened on it at the sounder's settings: the real bytes through a real pty.

#include "platform/host/scripted_host.h"
#include "platform/serial/serial_port.h"
#include "serial/serial_sounder.h"
#include "serial/status_lines.h"
#include "simulator/pty_com3.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {

inline sim::SounderConfig DefaultSerialSounder() {
    sim::SounderConfig config;
    config.startTimeOfDayMs = 10u * 3'600'000u;
    return config;
}

class SimLink {
public:
    explicit SimLink(const sim::SounderConfig& config = DefaultSerialSounder(),
                     sim::ProcessorModule module = sim::ProcessorModule::Main)
        : m_sounder(config, m_clock) {
        sim::PtyCom3Options options;
        options.module = module;
        m_com3 = std::make_unique<sim::PtyCom3>(m_sounder, options);
        std::string error;
        m_started = m_com3->Start(error);
        EXPECT_TRUE(m_started) << error;
        if (m_started) {
            EXPECT_TRUE(m_port.Open(m_com3->DevicePath(), error)) << error;
        }
        m_pc = std::make_unique<CSerialSounder>(m_port, m_host, m_status);
    }

    // Opens the PC's port at the settings COM3 runs at (9600, 8 data, 1 stop by default).
    bool ApplyDefault() { return m_port.Apply({9600, 8, 0, 0}); }

    sim::SimulatedSounder& Sounder() { return m_sounder; }
    sim::PtyCom3& Com3() { return *m_com3; }
    SerialPort& Port() { return m_port; }
    CSerialSounder& Pc() { return *m_pc; }
    ScriptedHost& HostUsed() { return m_host; }
    StatusLines& Status() { return m_status; }

private:
    sim::SteadySimClock m_clock;
    sim::SimulatedSounder m_sounder;
    std::unique_ptr<sim::PtyCom3> m_com3;
    bool m_started = false;
    SerialPort m_port;
    ScriptedHost m_host;
    StatusLines m_status;
    std::unique_ptr<CSerialSounder> m_pc;
};

}  // namespace velmora::test
