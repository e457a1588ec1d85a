#pragma once
// The remote-control mode's own switches and folder, as a configuration file
// sets them: what is recorded while the "3 Minute Check" runs, and where the
// recent-depth files go.

#include <cstddef>
#include <string>

namespace velmora {

// The folder text is kept to this many characters.
inline constexpr std::size_t kRecentDepthsPathMax = 256;

struct RemoteControlSettings {
    bool recentDepths = false;  // "RecentDepths": recent-depth files every three minutes
    bool ascii = false;         // "Ascii": VMA records while a line is recorded
    bool binary = false;        // "Binary": VMB records while a line is recorded
    std::string path;           // "Path": folder of the recent-depth files; empty: the current folder
    bool operator==(const RemoteControlSettings&) const = default;
};

}  // namespace velmora
