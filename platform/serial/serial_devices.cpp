/*
 * Lists the host's hardware serial devices by scanning a tty class directory. It keeps entries
 * whose name starts with tty, that have a device link and that, where a type file exists, report a
 * nonzero type. It then sorts the names and joins each one to the device root. A directory that
 * cannot be opened or read ends the scan, and the result holds whatever was gathered by then.
 */
#include "platform/serial/serial_devices.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <tuple>

namespace velmora {

namespace {

namespace fs = std::filesystem;

// Group 0 needs a digit right after "ttyS", so ttyS0 counts as on-board but a name such as ttySX1
// falls to group 3.
int GroupOf(const std::string& name) {
    if (name.starts_with("ttyS") && name.size() > 4 && std::isdigit(static_cast<unsigned char>(name[4]))) return 0;
    if (name.starts_with("ttyUSB")) return 1;
    if (name.starts_with("ttyACM")) return 2;
    return 3;
}

// The name without its trailing number, and the number (-1 for none).
std::pair<std::string, long> Split(const std::string& name) {
    // Trailing digits are split off. A run of more than nine digits is left as -1 so stol cannot
    // overflow a long, and a bare "tty" gives ("tty", -1), which sorts before ("tty", 0).
    std::size_t end = name.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
    long number = -1;
    if (end < name.size() && name.size() - end <= 9) number = std::stol(name.substr(end));
    return {name.substr(0, end), number};
}

// An 8250-style port whose UART was not found reports type 0.
bool HasUart(const fs::path& entry) {
    std::ifstream type(entry / "type");
    if (!type) return true;  // not such a port
    int value = -1;
    type >> value;
    return value != 0;
}

}  // namespace

std::vector<std::string> ListSerialDevices(const std::string& sysClassTty, const std::string& devRoot) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(sysClassTty, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        const std::string name = entry.filename().string();
        if (!name.starts_with("tty")) continue;
        std::error_code exists;
        if (!fs::exists(entry / "device", exists)) continue;  // virtual: no hardware behind it
        if (!HasUart(entry)) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Numbers compare as numbers: ttyS2 splits to ("ttyS", 2) and ttyS10 to ("ttyS", 10), so
        // ttyS2 comes first, and the full name settles any remaining tie.
        return std::make_tuple(GroupOf(a), Split(a), a) < std::make_tuple(GroupOf(b), Split(b), b);
    });
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const auto& n : names) paths.push_back(devRoot + "/" + n);
    return paths;
}

}  // namespace velmora
