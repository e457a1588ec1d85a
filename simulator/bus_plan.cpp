/*
 * Builds a simulated bus from a plan. It checks the adapter count, then attaches the sounder's
 * target and then each other device in plan order, and returns null with a message at the first
 * failure.
 */
#include "simulator/bus_plan.h"

#include "simulator/generic_device.h"
#include "simulator/sounder_target.h"

namespace velmora::sim {

namespace {

// Formats an address as adapter:target for error messages, such as 0:4.
std::string Where(BusAddress at) { return std::to_string(at.adapter) + ":" + std::to_string(at.target); }

}  // namespace

std::unique_ptr<SimulatedScsiBus> BuildBus(const BusPlan& plan, SimulatedSounder* sounder, CommandLog* log,
                                           std::string& error) {
    if (plan.adapters > kMaxSimulatedAdapters) {
        error = "at most " + std::to_string(kMaxSimulatedAdapters) + " adapters";
        return nullptr;
    }
    auto bus = std::make_unique<SimulatedScsiBus>(plan.adapters, log);
    if (plan.sounderAt) {
        // A plan that places a sounder needs a sounder to wrap.
        if (!sounder) {
            error = "no sounder to place on the bus";
            return nullptr;
        }
        // A refused Attach fails the whole build, and the partly built bus is dropped with the
        // null return.
        if (!bus->Attach(plan.sounderAt->adapter, plan.sounderAt->target,
                         std::make_unique<SounderScsiTarget>(*sounder))) {
            error = "the sounder cannot sit at " + Where(*plan.sounderAt);
            return nullptr;
        }
    }
    // Devices are attached after the sounder, so a device planned at the sounder's address is the
    // one refused.
    for (const OtherDevice& d : plan.others) {
        if (!bus->Attach(d.at.adapter, d.at.target, std::make_unique<GenericScsiDevice>(d.type, d.vendor, d.product))) {
            error = "no free place at " + Where(d.at) + " for a device";
            return nullptr;
        }
    }
    return bus;
}

}  // namespace velmora::sim
