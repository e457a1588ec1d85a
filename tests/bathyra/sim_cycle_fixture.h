#pragma once
// The control cycle against the real sounder simulator, through the real SCSI
// manager, with the scripted host driving timers and posted messages one at a
// time. The simulator's command log is how the tests see what Bathyra sent.

#include "bathyra/core/bathyra_view.h"
#include "bathyra/core/view_messages.h"
#include "platform/host/scripted_host.h"
#include "platform/scsi/aspi_manager.h"
#include "simulator/bus_plan.h"
#include "simulator/command_log.h"
#include "simulator/sim_clock.h"
#include "simulator/simulated_sounder.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

// Forwards to the simulated bus and counts commands that ended because they were stopped.
class StopCountingBus final : public ScsiBusModel {
public:
    explicit StopCountingBus(ScsiBusModel& bus) : m_bus(bus) {}
    std::optional<std::uint8_t> AdapterCount() override { return m_bus.AdapterCount(); }
    std::uint8_t DeviceType(std::uint8_t a, std::uint8_t t) override { return m_bus.DeviceType(a, t); }
    ScsiResult Execute(std::uint8_t a, std::uint8_t t, const ScsiCommand& c, std::stop_token stop) override {
        ScsiResult r = m_bus.Execute(a, t, c, stop);
        if (stop.stop_requested()) ++m_stopped;
        return r;
    }
    ScsiResult ResetDevice(std::uint8_t a, std::uint8_t t, std::stop_token stop) override {
        return m_bus.ResetDevice(a, t, stop);
    }
    int stopped() const { return m_stopped.load(); }

private:
    ScsiBusModel& m_bus;
    std::atomic<int> m_stopped{0};
};

class SimCycleFixture {
public:
    // Fast: a ping is ready at every status read.
    static sim::SounderConfig FastConfig() {
        sim::SounderConfig config;
        config.fast = true;
        return config;
    }

    explicit SimCycleFixture(const sim::SounderConfig& config = FastConfig(), const sim::BusPlan& plan = {},
                             const CBathyraView::HandOver& handOver = {})
        : m_handOver(handOver), m_sounder(config, m_clock, &m_log) {
        m_log.SetCommandLogging(true);
        std::string error;
        m_bus = sim::BuildBus(plan, &m_sounder, &m_log, error);
        m_counting = std::make_unique<StopCountingBus>(*m_bus);
        m_manager = std::make_unique<AspiManager>(*m_counting);
        m_view = std::make_unique<CBathyraView>(m_host, *m_manager, m_handOver);
    }
    ~SimCycleFixture() { m_view.reset(); }

    // Window creation and the first pass, then every posted message.
    void Create() {
        m_view->OnCreate();
        m_host.DrainAll();
    }

    // Commands the sounder's bus received since the last call, as short names:
    // "R2" ReceiveVMR of block type 2, "S10" SendVMR of type 10, "I0:3" Inquiry
    // at adapter 0 target 3, "T" Test Unit Ready.
    std::vector<std::string> Sent() {
        std::vector<std::string> names;
        for (const sim::CommandLogEntry& e : m_log.Entries()) {
            if (!e.isCommand || e.sequence <= m_seen) continue;
            m_seen = e.sequence;
            switch (e.cdb[0]) {
            case 0x09: names.push_back("R" + std::to_string(e.cdb[2])); break;
            case 0x0B: names.push_back("S" + std::to_string(e.cdb[2])); break;
            case 0x12: names.push_back("I" + std::to_string(e.adapter) + ":" + std::to_string(e.target)); break;
            case 0x00: names.push_back("T"); break;
            default: names.push_back("?" + std::to_string(e.cdb[0])); break;
            }
        }
        return names;
    }
    void Forget() { (void)Sent(); }

    // The data lengths of every SendVMR of `blockType` the bus received.
    std::vector<std::uint32_t> SentLengths(std::uint8_t blockType) {
        std::vector<std::uint32_t> lengths;
        for (const sim::CommandLogEntry& e : m_log.Entries()) {
            if (e.isCommand && e.cdb[0] == 0x0B && e.cdb[2] == blockType) lengths.push_back(e.dataLength);
        }
        return lengths;
    }

    int Count(const std::vector<std::string>& sent, const std::string& name) {
        int n = 0;
        for (const auto& s : sent) n += s == name ? 1 : 0;
        return n;
    }

    // One poll tick with everything it posts handled.
    void PollTick() {
        m_host.FireTimer(view_timer::kPoll);
        m_host.DrainAll();
    }

    CBathyraView& View() { return *m_view; }
    sim::SimulatedSounder& Sounder() { return m_sounder; }
    ScriptedHost& Host() { return m_host; }
    StopCountingBus& Bus() { return *m_counting; }
    std::unique_ptr<CBathyraView>& ViewPointer() { return m_view; }

private:
    CBathyraView::HandOver m_handOver;
    sim::ManualSimClock m_clock;
    sim::CommandLog m_log;
    sim::SimulatedSounder m_sounder;
    std::unique_ptr<sim::SimulatedScsiBus> m_bus;
    std::unique_ptr<StopCountingBus> m_counting;
    std::unique_ptr<AspiManager> m_manager;
    ScriptedHost m_host;
    std::unique_ptr<CBathyraView> m_view;
    std::uint64_t m_seen = 0;
};

}  // namespace velmora::test
