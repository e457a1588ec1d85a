#pragma once
// The control channel of the simulated sounder: text commands, one per line,
// each answered by one line beginning "ok" or "error:". It stands for the
// sounder's front panel (keys, settings as the panel changes them) and for the
// world around it (event marks from the serial ports and the remote connector,
// the external sync strobe, faults), and answers questions about its state.
// The transport (a Unix socket or stdin) is the program's.

#include "simulator/simulated_sounder.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora::sim {

struct ControlReply {
    std::string text;   // one line, without its line end
    bool quit = false;  // the program is to stop
};

class ControlChannel {
public:
    explicit ControlChannel(SimulatedSounder& sounder) : m_sounder(sounder) {}

    ControlReply Execute(std::string_view line);

private:
    ControlReply Get(const std::vector<std::string>& words);
    ControlReply Set(const std::vector<std::string>& words);
    ControlReply Key(const std::vector<std::string>& words);
    ControlReply Event(const std::vector<std::string>& words);
    ControlReply Fault(const std::vector<std::string>& words);
    ControlReply Status();
    ControlReply Identification();
    ControlReply Faults();

    SimulatedSounder& m_sounder;
};

// Splits a command line into words; a word in double quotes may hold blanks,
// and \" and \\ inside it stand for " and \. False for an unterminated quote.
bool SplitCommandLine(std::string_view line, std::vector<std::string>& words);

}  // namespace velmora::sim
