#pragma once
// The command line of soundersim (GNU style: --name=value or --name value).

#include "simulator/bus_plan.h"
#include "simulator/sounder_config.h"

#include <span>
#include <string>
#include <string_view>

namespace velmora::sim {

struct SimulatorOptions {
    std::string socketPath;        // empty: the default path
    std::string controlPath;       // a Unix socket for the control channel
    bool controlStdin = false;     // the control channel on stdin/stdout
    BusPlan bus;
    SounderConfig sounder;
    bool startTimeGiven = false;   // otherwise the host's local time
    bool startDateGiven = false;
    bool logCommands = false;
    std::string logFile;           // empty: stderr
    std::string serialLink;        // COM3 on a pseudo-terminal, with a symlink here
    bool serialPace = false;       // COM3 bytes take their real time on the wire
    bool serialPrinter = false;    // COM3 is the printer processor module's
};

enum class ParseOutcome { Run, Help, Version, Error };

// Parses the arguments after the program name.
ParseOutcome ParseSimulatorOptions(std::span<const std::string_view> args, SimulatorOptions& options,
                                   std::string& error);

std::string SimulatorUsage();

}  // namespace velmora::sim
