#pragma once
// The host description of the status bar and the technical-support box: four
// lines and a status text, filled from this system's own name and version in
// four fixed roles (name; edition; "major.minor.build"; additional version
// text).

#include <array>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::size_t kHostLineMax = 127;
inline constexpr std::string_view kHostStatusInitial = "OS: Unknown!";

struct HostFacts {
    bool known = false;        // the system could be asked
    std::string systemName;    // "Linux"
    std::string release;       // "6.1.0-18-amd64"
    std::string version;       // the kernel's build text
    std::string machine;       // "x86_64"
    std::string osReleaseText; // contents of /etc/os-release, may be empty
};

struct HostDescription {
    std::array<std::string, 4> lines;  // a blank line is a single space
    std::string statusText;
};

// Line 1 the distribution's PRETTY_NAME (else the system name), line 2 the
// system name and machine, line 3 "%d.%d.%d" of the release, line 4 the build
// text; status "OS: <system name> <major>.<minor>". Unknown facts give
// "Unknown", three blank lines and "OS: Unknown". Lines are cut to 127
// characters.
HostDescription DescribeHost(const HostFacts& facts);
// Asks this system (uname and /etc/os-release).
HostFacts ReadHostFacts();

// The "Tech Support" box: "For Tech Support, contact:", the support contact,
// then "Detected OS Info:" and the four description lines.
inline constexpr std::string_view kSupportContact =
    "Velmora Engineering Limited\nCustomer Support\n(quote the unit serial number and the\n"
    "firmware versions from 740 Identification)";
std::string TechSupportText(const HostDescription& host);

}  // namespace velmora
