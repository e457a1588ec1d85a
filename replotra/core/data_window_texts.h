#pragma once
// The texts of the three data windows for the ping under the mouse: the HF
// and LF channel windows and the parameter window. Each is a fixed list of
// labels with their values, made from a column of the ping store.

#include "replotra/core/ping_store.h"

#include <array>
#include <string>
#include <string_view>

namespace velmora {

struct DataWindowLine {
    std::string_view label;
    std::string value;
};

inline constexpr std::size_t kChannelWindowLines = 12;
inline constexpr std::size_t kParameterWindowLines = 11;
using ChannelWindowTexts = std::array<DataWindowLine, kChannelWindowLines>;
using ParameterWindowTexts = std::array<DataWindowLine, kParameterWindowLines>;

// "CHANNEL ID:" "HF" or "LF", "Record #:" and the channel's header values;
// "Off" and "N/A" when the ping's selector excludes the channel.
ChannelWindowTexts MakeChannelWindowTexts(const CPingStore& store, int column, bool lf);
ParameterWindowTexts MakeParameterWindowTexts(const CPingStore& store, int column);

// "meters", "feet", "fathoms" after units code 0, 1, other.
std::string_view WorkingUnitsName(std::uint8_t units);
// "None", "Front Panel", "Serial Port(i)", "Remote Connector", "Timebase",
// "Serial Port(e)", "SCSI Port" for sources 0 to 6, "Unknown" for others.
std::string_view EventSourceName(std::uint8_t source);
// "%02d %8.5f N" / "S" of a latitude, "%03d %8.5f E" / "W" of a longitude;
// "N/A" when the value is not finite or out of range.
std::string LatitudeText(double latitude);
std::string LongitudeText(double longitude);
// A digitised depth: "%5.0f" from 1000 on, "%5.1f" from 100 on, else "%5.2f";
// then a blank and the units text.
std::string DepthText(float depth, std::string_view unit);

}  // namespace velmora
