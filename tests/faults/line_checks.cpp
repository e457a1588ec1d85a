/*
 * Checks a recorded line folder from outside the program under test. VMB lines are run through
 * vmbtool verify, SEG-Y files through a Python script, and VMA files are inspected directly. The
 * checkers run as child processes through RunChecker, which writes check.out and check.err in a
 * scratch folder. ReadSegyFiles parses check.out after its run to get trace counts. FilesEndingIn
 * gives each check a sorted list of names.
 */
#include "faults/line_checks.h"

#include "faults/child_process.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace velmora::test {

using namespace std::chrono_literals;

std::vector<std::string> FilesEndingIn(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overload gives an empty list for a missing folder instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            names.push_back(name);
        }
    }
    // Sorted, so lists compare equal across runs and the first match below is the lowest name.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

CheckResult RunChecker(const std::vector<std::string>& argv, const std::string& scratch) {
    ChildProcess child(argv, ChildOptions{scratch + "/check.out", scratch + "/check.err", {}, {}});
    const auto status = child.Wait(120s);
    // A checker that does not end within 120 s has no status, and that counts as failed, the same
    // as a non-zero exit.
    return {status == 0, child.Out() + child.Err()};
}

}  // namespace

CheckResult VerifyVmbLines(const std::string& folder, const std::string& scratch) {
    CheckResult all{true, {}};
    std::vector<std::string> roots;
    // Removes the 8 characters of "_vmb.log": "001_vmb.log" gives the root "001".
    for (const auto& log : FilesEndingIn(folder, "_vmb.log")) roots.push_back(log.substr(0, log.size() - 8));
    if (roots.empty()) return {false, "no VMB log in " + folder};
    for (const auto& root : roots) {
        std::string first;
        for (const auto& name : FilesEndingIn(folder, ".vmb")) {
            // Verifies one data set per log, started from its first .vmb file in sorted order.
            if (name.rfind(root, 0) == 0) {
                first = name;
                break;
            }
        }
        const CheckResult r =
            first.empty() ? CheckResult{false, "no VMB file of line " + root}
                          : RunChecker({VMBTOOL_PROGRAM, "verify", folder + "/" + first}, scratch);
        // Every line is checked even after a failure, so the report holds all of them.
        all.ok = all.ok && r.ok;
        all.report += r.report;
    }
    return all;
}

CheckResult ReadSegyFiles(const std::string& folder, const std::string& scratch, std::vector<int>* traces) {
    std::vector<std::string> argv = {PYTHON3_PROGRAM, CHECK_SEGY_SCRIPT};
    for (const auto& name : FilesEndingIn(folder, ".sgy")) argv.push_back(folder + "/" + name);
    // Only the interpreter and script are in argv, so no .sgy file was found.
    if (argv.size() == 2) return {false, "no SEG-Y file in " + folder};
    CheckResult r = RunChecker(argv, scratch);
    if (traces) {
        // RunChecker has already finished writing check.out. Each line it reads is a path, a trace
        // count and a sample count.
        std::istringstream lines(ReadFileText(scratch + "/check.out"));
        std::string path;
        int count = 0;
        int samples = 0;
        while (lines >> path >> count >> samples) traces->push_back(count);
    }
    return r;
}

CheckResult CheckVmaFiles(const std::string& folder, int* lines) {
    int total = 0;
    for (const auto& name : FilesEndingIn(folder, ".vma")) {
        const std::string text = ReadFileText(folder + "/" + name);
        // An empty VMA file is skipped and adds no lines to the total.
        if (text.empty()) continue;
        // A file whose last line lacks CRLF fails. Here `lines` is left unset.
        if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) return {false, name + " ends inside a line"};
        if (text.find("\r\n\r\n") != std::string::npos) return {false, name + " holds an empty line"};
        // Counting '\n' gives one per CRLF-ended line.
        total += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    if (lines) *lines = total;
    return {true, {}};
}

}  // namespace velmora::test
