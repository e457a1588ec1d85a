#pragma once
// Which SCSI bus the manager drives: the simulator in this process, the
// simulator over its socket, or real devices through SCSI generic.
//
//   --simulate  VELMORA_SCSI      bus
//   no          unset or empty    sg (every SCSI host)
//   no          sg / sg:H,H...    sg (every host / the listed host numbers)
//   no          sim               the in-process simulator
//   either      socket:PATH       the simulator program listening at PATH
//   yes         unset, sim or sg  the in-process simulator

#include "common/scsi_bus_model.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr char kScsiBackendVariable[] = "VELMORA_SCSI";

struct ScsiBackendChoice {
    enum class Kind { Simulator, Sg, Socket };
    Kind kind = Kind::Sg;
    std::string socketPath;       // Socket
    std::vector<unsigned> hosts;  // Sg: host numbers to offer as adapters; empty for all
};

// `environment` is VELMORA_SCSI's value, or nullptr when it is not set. An
// unknown value gives nullopt and a message in `error`.
std::optional<ScsiBackendChoice> ChooseScsiBackend(bool simulate, const char* environment, std::string& error);

// Opens the chosen bus; `makeSimulator` creates the in-process simulator. Null
// only when the simulator is chosen and `makeSimulator` gives none.
std::unique_ptr<ScsiBusModel> OpenScsiBackend(const ScsiBackendChoice& choice,
                                              const std::function<std::unique_ptr<ScsiBusModel>()>& makeSimulator);

}  // namespace velmora
