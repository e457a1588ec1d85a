#pragma once
// The text of a configuration file as Bathyra writes it: a fixed sequence of
// lines, each a key and value followed by a comment (with its leading tabs),
// grouped under section headers. Other programs and people edit these files,
// and earlier versions compare them, so the text is fixed byte for byte.
//
// Values come from the incoming parameter blocks (what the sounder last
// reported), the remote-control settings and the PC ping interval. On/off
// values are "on" for any nonzero field.

#include "bathyra/core/remote_control_settings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

class CSounder;

// Every line of the file in order, each ending in "\n".
std::vector<std::string> ConfigFileLines(const CSounder& sounder, const RemoteControlSettings& remote,
                                         std::uint32_t pingInterval);

}  // namespace velmora
