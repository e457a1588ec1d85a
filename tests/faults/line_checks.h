#pragma once
// What the fault tests check of a line folder after a fault: the VMB data
// sets pass `vmbtool verify`, every SEG-Y file reads whole in segyio (an
// outside reader), every VMA file holds whole lines only.

#include <chrono>
#include <string>
#include <vector>

namespace velmora::test {

// The names in `folder` ending in `suffix`, sorted.
std::vector<std::string> FilesEndingIn(const std::string& folder, const std::string& suffix);

struct CheckResult {
    bool ok = false;
    std::string report;  // the checker's output, for the failure message
};

// `vmbtool verify` on the first VMB file of each line root found in `folder`.
CheckResult VerifyVmbLines(const std::string& folder, const std::string& scratch);
// segyio on every SEG-Y file in `folder`; `traces` gets the trace count of each, in name order.
CheckResult ReadSegyFiles(const std::string& folder, const std::string& scratch, std::vector<int>* traces = nullptr);
// Every VMA file ends with CR LF and holds no empty line; `lines` gets their total.
CheckResult CheckVmaFiles(const std::string& folder, int* lines = nullptr);

}  // namespace velmora::test
