/*
 * Builds an SgScan from two sysfs folders: the scsi_host class supplies the adapters, and the SCSI
 * devices folder supplies the targets placed onto them. Adapters are chosen first. Each device
 * entry is then matched to an adapter by its host number. A target is filled in only when both its
 * type file and its generic node name can be read.
 */
#include "platform/scsi/sg_sysfs.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>

namespace velmora {

namespace {

namespace fs = std::filesystem;

// Accepts only a non-empty run of decimal digits: "12" gives 12, while "", "-1", "+1" and "1a"
// give nullopt.
std::optional<unsigned> ParseNumber(std::string_view text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// "H:C:T:L" into its four numbers.
std::optional<std::array<unsigned, 4>> ParseScsiAddress(std::string_view name) {
    std::array<unsigned, 4> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The first three parts end at a colon and the last takes the rest. So "2:0:3:0" gives {2,
        // 0, 3, 0}, and "2:0:3:0:1" fails on "0:1".
        const std::size_t colon = i + 1 < parts.size() ? name.find(':') : name.size();
        if (colon == std::string_view::npos) return std::nullopt;
        const auto n = ParseNumber(name.substr(0, colon));
        if (!n) return std::nullopt;
        parts[i] = *n;
        // On the last part colon equals the size, and the min keeps remove_prefix within the
        // string.
        name.remove_prefix(std::min(colon + 1, name.size()));
    }
    return parts;
}

std::optional<std::uint8_t> ReadDeviceType(const fs::path& file) {
    std::ifstream in(file);
    std::string text;
    if (!(in >> text)) return std::nullopt;
    const auto n = ParseNumber(text);
    // The peripheral device type is a five-bit field, so any value above 0x1F is refused.
    if (!n || *n > 0x1F) return std::nullopt;
    return static_cast<std::uint8_t>(*n);
}

// The sg node name of a device: an entry of its scsi_generic folder, or, on old
// kernels, a link named "scsi_generic:sgN" in the device folder itself.
std::string GenericNodeName(const fs::path& deviceDir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(deviceDir / "scsi_generic", ec)) {
        const std::string name = entry.path().filename().string();
        // The first entry starting with "sg" is taken, in whatever order the directory lists them.
        if (name.rfind("sg", 0) == 0) return name;
    }
    for (const auto& entry : fs::directory_iterator(deviceDir, ec)) {
        const std::string name = entry.path().filename().string();
        constexpr std::string_view prefix = "scsi_generic:";
        if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size()) return name.substr(prefix.size());
    }
    return {};
}

std::vector<unsigned> ListHosts(const fs::path& sysfsRoot, bool& reachable) {
    std::vector<unsigned> hosts;
    std::error_code ec;
    fs::directory_iterator it(sysfsRoot / "class" / "scsi_host", ec);
    // Only a failure to open the host class folder marks sysfs unreachable. A read error part way
    // through ends the list early but leaves it reachable.
    reachable = !ec;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("host", 0) != 0) continue;
        if (const auto n = ParseNumber(std::string_view(name).substr(4))) hosts.push_back(*n);
    }
    // Sorted both for the default ascending order and for the binary search in ScanSgSysfs.
    std::sort(hosts.begin(), hosts.end());
    return hosts;
}

}  // namespace

SgScan ScanSgSysfs(const fs::path& sysfsRoot, const fs::path& devRoot, std::span<const unsigned> hosts) {
    SgScan scan;
    const std::vector<unsigned> present = ListHosts(sysfsRoot, scan.reachable);
    if (hosts.empty()) {
        for (unsigned h : present) scan.adapters.push_back(SgAdapterEntry{h, {}});
    } else {
        // A host listed twice gives two adapters with the same number. The lookup below finds only
        // the first, so the second keeps every target absent.
        for (unsigned h : hosts) {
            if (std::binary_search(present.begin(), present.end(), h)) scan.adapters.push_back(SgAdapterEntry{h, {}});
        }
    }

    std::error_code ec;
    fs::directory_iterator it(sysfsRoot / "bus" / "scsi" / "devices", ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const auto address = ParseScsiAddress(it->path().filename().string());
        if (!address) continue;
        const auto [host, channel, target, lun] = *address;
        // Only channel 0, LUN 0 and target ids that fit one adapter's table are kept; every other
        // device is skipped.
        if (channel != 0 || lun != 0 || target >= kScsiTargetsPerAdapter) continue;
        const auto adapter = std::find_if(scan.adapters.begin(), scan.adapters.end(),
                                          [h = host](const SgAdapterEntry& a) { return a.hostNumber == h; });
        if (adapter == scan.adapters.end()) continue;
        const auto type = ReadDeviceType(it->path() / "type");
        const std::string node = GenericNodeName(it->path());
        if (!type || node.empty()) continue;
        adapter->targets[target] = SgTargetEntry{*type, devRoot / node};
    }
    return scan;
}

}  // namespace velmora
