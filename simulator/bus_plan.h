#pragma once
// What sits where on a simulated bus, and building it: the sounder at one
// adapter and target (or nowhere, for an empty bus) and other devices at
// other targets.

#include "simulator/command_log.h"
#include "simulator/simulated_bus.h"
#include "simulator/simulated_sounder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::sim {

struct BusAddress {
    std::uint8_t adapter = 0;
    std::uint8_t target = 0;
};

struct OtherDevice {
    BusAddress at;
    std::uint8_t type = 0;   // peripheral device type: 0 disk, 3 processor, ...
    std::string vendor;      // 8 characters after padding
    std::string product;     // 16 characters after padding
};

struct BusPlan {
    std::uint8_t adapters = 1;
    std::optional<BusAddress> sounderAt = BusAddress{0, 4};  // nullopt: no sounder on the bus
    std::vector<OtherDevice> others;
};

// Builds the bus; null with `error` saying why when a place does not exist or
// is used twice. The sounder and the log must outlive the bus.
std::unique_ptr<SimulatedScsiBus> BuildBus(const BusPlan& plan, SimulatedSounder* sounder, CommandLog* log,
                                           std::string& error);

}  // namespace velmora::sim
