// Damaged line files opened in Replotra (`replotra --headless export`): a
// line recorded by Bathyra, then cut short, overwritten in the middle, given
// a bad index entry, a cut log or a foreign header. Replotra must end with its
// message and status 1, never crash or hang, write a row for every ping it
// could place, leave the files exactly as they were, and export the sound
// line that follows.

#include "common/byte_order.h"
#include "faults/child_process.h"
#include "faults/line_checks.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using namespace std::chrono_literals;

struct Damage {
    const char* name;
    std::function<void(std::string& vmb, std::string& log)> apply;
    // The format has no checksums: bytes overwritten inside coded blocks may
    // still decode to whole records, which only verify's cross-checks catch.
    bool detectable = true;
};

const Damage kDamages[] = {
    {"cut short inside a record", [](std::string& vmb, std::string&) { vmb.resize(vmb.size() - 700); }},
    {"overwritten in the middle",
     [](std::string& vmb, std::string&) { std::fill_n(vmb.begin() + static_cast<long>(vmb.size() / 2), 300, '\xA5'); },
     false},
    {"an index entry pointing past the end",
     [](std::string& vmb, std::string&) {
         StoreU32LE(reinterpret_cast<std::uint8_t*>(vmb.data()) + 32 + 10 * 32 + 4, 0xFFFFFFF0u);
     }},
    {"the log cut inside its entry", [](std::string&, std::string& log) { log.resize(5); }},
    {"a header that is not VMB", [](std::string& vmb, std::string&) { vmb[0] = 'X'; }},
};

TEST(ReplotraFaults, DamagedLinesEndWithAMessageAndAreLeftAsTheyWere) {
    TempDir dir;
    const std::string folder = dir.file("lines");
    ChildOptions record{dir.file("bathyra.out"), dir.file("bathyra.err"), {}, {}};
    record.environment = {"XDG_CONFIG_HOME=" + dir.file("config"), "QT_QPA_PLATFORM=offscreen"};
    ChildProcess bathyra({BATHYRA_PROGRAM, "--headless", "--simulate", "--fast", "--pings", "120", "--line", "3",
                          "--folder", folder, "--formats", "vmb", "--compress"},
                         record);
    ASSERT_EQ(bathyra.Wait(300s), 0) << bathyra.Err();
    const auto vmbs = FilesEndingIn(folder, ".vmb");
    ASSERT_EQ(vmbs.size(), 1u);
    const std::string vmbPath = folder + "/" + vmbs[0];
    const std::string logPath = folder + "/003_vmb.log";
    std::filesystem::permissions(vmbPath, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    std::filesystem::permissions(logPath, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    const std::string soundVmb = ReadFileText(vmbPath);
    const std::string soundLog = ReadFileText(logPath);

    ChildOptions options{dir.file("replotra.out"), dir.file("replotra.err"), {}, {}};
    options.environment = record.environment;
    const auto exportLine = [&] {
        ChildProcess replotra({REPLOTRA_PROGRAM, "--headless", "export", vmbPath, "--png", dir.file("line.png"), "--csv",
                               dir.file("line.csv")},
                              options);
        return replotra.Wait(120s);
    };

    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        std::string vmb = soundVmb;
        std::string log = soundLog;
        damage.apply(vmb, log);
        WriteFileText(vmbPath, vmb);
        WriteFileText(logPath, log);
        std::filesystem::remove(dir.file("line.csv"));

        const auto status = exportLine();
        ASSERT_TRUE(status) << "replotra did not end";
        if (damage.detectable) {
            EXPECT_EQ(*status, 1) << ReadFileText(dir.file("replotra.err"));
            EXPECT_NE(ReadFileText(dir.file("replotra.err")).find("replotra: "), std::string::npos);
        } else {
            EXPECT_LE(*status, 1) << ReadFileText(dir.file("replotra.err"));
        }
        EXPECT_EQ(ReadFileText(vmbPath), vmb);
        EXPECT_EQ(ReadFileText(logPath), log);
        // Where the data set opened, every ping of the index has its row.
        const std::string csv = ReadFileText(dir.file("line.csv"));
        if (!csv.empty()) {
            EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 121) << csv.substr(0, 400);
        }
    }

    // The sound line again: the export succeeds.
    WriteFileText(vmbPath, soundVmb);
    WriteFileText(logPath, soundLog);
    EXPECT_EQ(exportLine(), 0) << ReadFileText(dir.file("replotra.err"));
    const std::string csv = ReadFileText(dir.file("line.csv"));
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 121);
}

}  // namespace
}  // namespace velmora::test
