/*
 * Turns uname fields and os-release text into four display lines and a short status text, and
 * joins the lines into a tech-support message. ReadHostFacts only gathers raw facts. DescribeHost
 * depends only on the facts it is given, so it can be fed made-up values.
 */
#include "bathyra/shell/host_description.h"

#include <sys/utsname.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace velmora {

namespace {

constexpr std::string_view kBlank = " ";

// Truncates to kHostLineMax and turns empty text into a single space, so no line is ever empty.
std::string Cut(std::string text) {
    if (text.size() > kHostLineMax) {
        text.resize(kHostLineMax);
    }
    return text.empty() ? std::string(kBlank) : text;
}

// The value of KEY=VALUE or KEY="VALUE" in os-release text.
std::string OsReleaseValue(std::string_view text, std::string_view key) {
    // The first line that starts with the key followed by '=' wins. Quotes are stripped only as a
    // matching pair, so PRETTY_NAME="Demo OS" gives Demo OS, while a lone quote stays. A missing
    // key and an empty value both give "".
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=') {
            std::string_view value = line.substr(key.size() + 1);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            return std::string(value);
        }
        start = end + 1;
    }
    return {};
}

// Up to three leading decimal numbers of a release text ("6.1.0-18" gives 6, 1, 0).
std::array<int, 3> ReleaseNumbers(std::string_view release) {
    // Reading stops at the first non-digit. "6.1.0-18" gives 6 and 1 across the dots, then 0, and
    // '-' ends the scan; "5.15" gives 5, 15, 0.
    std::array<int, 3> numbers{};
    std::size_t i = 0;
    for (std::size_t n = 0; n < numbers.size() && i < release.size(); ++n) {
        if (release[i] < '0' || release[i] > '9') break;
        int value = 0;
        // Digits stop being added once value reaches 100000, so it stays below 1,000,000 and
        // cannot overflow. The next unread digit then ends the scan.
        while (i < release.size() && release[i] >= '0' && release[i] <= '9' && value < 100000) {
            value = value * 10 + (release[i] - '0');
            ++i;
        }
        numbers[n] = value;
        if (i < release.size() && release[i] == '.') ++i;
        else break;
    }
    return numbers;
}

}  // namespace

HostDescription DescribeHost(const HostFacts& facts) {
    HostDescription d;
    // Failed uname or an empty system name gives "Unknown" and three blank lines.
    if (!facts.known || facts.systemName.empty()) {
        d.lines = {"Unknown", std::string(kBlank), std::string(kBlank), std::string(kBlank)};
        d.statusText = "OS: Unknown";
        return d;
    }
    const std::string pretty = OsReleaseValue(facts.osReleaseText, "PRETTY_NAME");
    const std::array<int, 3> n = ReleaseNumbers(facts.release);
    // Three values of at most six digits and two dots take 20 characters, well within 48.
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, "%d.%d.%d", n[0], n[1], n[2]);
    // The os-release pretty name is preferred; without it the system name stands in.
    d.lines[0] = Cut(pretty.empty() ? facts.systemName : pretty);
    d.lines[1] = Cut(facts.machine.empty() ? facts.systemName : facts.systemName + " " + facts.machine);
    d.lines[2] = Cut(numbers);
    d.lines[3] = Cut(facts.version);
    char status[64];
    // %.32s caps the system name, so "OS: " plus 32 characters and two six-digit numbers stays
    // under 64.
    std::snprintf(status, sizeof status, "OS: %.32s %d.%d", facts.systemName.c_str(), n[0], n[1]);
    d.statusText = status;
    return d;
}

HostFacts ReadHostFacts() {
    HostFacts facts;
    utsname name{};
    // On failure `known` stays false, which DescribeHost shows as Unknown.
    if (::uname(&name) != 0) {
        return facts;
    }
    facts.known = true;
    facts.systemName = name.sysname;
    facts.release = name.release;
    facts.version = name.version;
    facts.machine = name.machine;
    // Without the file the text stays empty, and the system name is used in its place.
    std::ifstream osRelease("/etc/os-release");
    if (osRelease) {
        std::ostringstream text;
        text << osRelease.rdbuf();
        facts.osReleaseText = text.str();
    }
    return facts;
}

std::string TechSupportText(const HostDescription& host) {
    std::string text = "For Tech Support, contact:\n\n";
    text += kSupportContact;
    text += "\n\nDetected OS Info:\n";
    // Each of the four lines ends with its own newline.
    for (const std::string& line : host.lines) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace velmora
