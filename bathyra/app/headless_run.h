#pragma once
// `bathyra --headless`: the control core on the console host. Finds the
// sounder, runs the cycle until the pings asked for have been processed (or
// until `interrupted` says so), then shuts down in order. With --snapshot the
// echogram is drawn too (a QGuiApplication must exist) and written at exit.

#include "bathyra/app/command_line.h"
#include "common/scsi_bus_model.h"

#include <cstdio>
#include <functional>
#include <memory>

namespace velmora {

// Exit status.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoSounder = 1;  // no sounder found, or the SCSI manager did not start
inline constexpr int kExitFailed = 1;     // a configuration file could not be applied, watched or saved
inline constexpr int kExitUsage = 2;
inline constexpr int kExitSnapshotFailed = 3;  // --snapshot could not be written
inline constexpr int kExitLineFailed = 4;      // --line could not be started

// The program's profile (settings) name.
inline constexpr const char* kBathyraProfileName = "Bathyra";

// Makes the in-process simulator the options describe; null when it cannot.
using SimulatedBusFactory = std::function<std::unique_ptr<ScsiBusModel>(const BathyraOptions&)>;

struct HeadlessIo {
    std::FILE* out = stdout;  // identification and ping lines
    std::FILE* err = stderr;  // message boxes, "bathyra: TEXT"
    // Asked between messages and timer ticks; true ends the run in order.
    std::function<bool()> interrupted;
    // VELMORA_SCSI's value, or null when it is not set.
    const char* scsiEnvironment = nullptr;
};

int RunHeadless(const BathyraOptions& options, const SimulatedBusFactory& makeSimulator, const HeadlessIo& io);

}  // namespace velmora
