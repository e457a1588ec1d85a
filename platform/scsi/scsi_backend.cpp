/*
 * Turns the --simulate flag and the VELMORA_SCSI value into a ScsiBackendChoice, and that choice
 * into a bus object. ChooseScsiBackend only parses, reporting a malformed value through its error
 * string. OpenScsiBackend is then called with the accepted choice and builds the socket client,
 * the SCSI generic bus with the chosen host list, or whatever the caller's simulator factory
 * returns.
 */
#include "platform/scsi/scsi_backend.h"

#include "platform/scsi/sg_scsi_bus.h"
#include "platform/scsi/socket_scsi_bus.h"

#include <charconv>

namespace velmora {

namespace {

// "3,5" into {3, 5}; nullopt on anything else.
std::optional<std::vector<unsigned>> ParseHostList(std::string_view text) {
    // Each comma-separated item must be a whole unsigned number: "2,5" gives {2, 5}, while "",
    // "2,", ",5", "2x" and "+2" all give nullopt, because an empty item or leftover characters
    // fail the check below.
    std::vector<unsigned> hosts;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        unsigned value = 0;
        const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (item.empty() || ec != std::errc{} || ptr != item.data() + item.size()) return std::nullopt;
        hosts.push_back(value);
        if (comma == std::string_view::npos) return hosts;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

std::optional<ScsiBackendChoice> ChooseScsiBackend(bool simulate, const char* environment, std::string& error) {
    const std::string_view value = environment ? environment : "";
    ScsiBackendChoice choice;
    constexpr std::string_view socketPrefix = "socket:";
    constexpr std::string_view sgPrefix = "sg:";
    // A socket: value wins even under --simulate, since it is tested and returned before the
    // simulate flag is looked at.
    if (value.rfind(socketPrefix, 0) == 0) {
        choice.kind = ScsiBackendChoice::Kind::Socket;
        choice.socketPath = value.substr(socketPrefix.size());
        if (choice.socketPath.empty()) {
            error = std::string(kScsiBackendVariable) + ": socket: needs a path, as in socket:/run/soundersim.sock";
            return std::nullopt;
        }
        return choice;
    }
    if (value.rfind(sgPrefix, 0) == 0) {
        const auto hosts = ParseHostList(value.substr(sgPrefix.size()));
        if (!hosts) {
            error = std::string(kScsiBackendVariable) + ": sg: takes host numbers separated by commas, as in sg:2,5";
            return std::nullopt;
        }
        choice.hosts = *hosts;
    } else if (!value.empty() && value != "sim" && value != "sg") {
        error = std::string(kScsiBackendVariable) + ": unknown value \"" + std::string(value) +
                "\" (expected sim, sg, sg:HOSTS or socket:PATH)";
        return std::nullopt;
    }
    // Reached for an empty value, "sim", "sg" or a valid sg: list. The flag turns all of these
    // into the simulator and drops any host list, so "sg:2,5" with --simulate still picks the
    // in-process simulator.
    choice.kind = simulate || value == "sim" ? ScsiBackendChoice::Kind::Simulator : ScsiBackendChoice::Kind::Sg;
    if (choice.kind == ScsiBackendChoice::Kind::Simulator) choice.hosts.clear();
    return choice;
}

std::unique_ptr<ScsiBusModel> OpenScsiBackend(const ScsiBackendChoice& choice,
                                              const std::function<std::unique_ptr<ScsiBusModel>()>& makeSimulator) {
    switch (choice.kind) {
    case ScsiBackendChoice::Kind::Simulator:
        return makeSimulator ? makeSimulator() : nullptr;
    case ScsiBackendChoice::Kind::Socket:
        return std::make_unique<SocketScsiBus>(choice.socketPath);
    case ScsiBackendChoice::Kind::Sg: {
        SgBusOptions options;
        options.hosts = choice.hosts;
        return std::make_unique<SgScsiBus>(options);
    }
    }
    // Reached only when kind holds none of the three enumerators.
    return nullptr;
}

}  // namespace velmora
