// The Debian package of this build: CPack builds it once, dpkg -x unpacks it
// into a clean folder, and every program answers --version from there; the
// desktop entries, icons and man pages are where a desktop and man look.

#include "../serial/program_run.h"
#include "common/version.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::RunToEnd;
using test::TempDir;

// Building the whole .deb with cpack gets a bound in minutes. Each single program run gets 60 s.
constexpr auto kPackageBound = std::chrono::minutes(8);
constexpr auto kRunBound = std::chrono::seconds(60);

// Splits a comma-separated list and drops empty parts. For example, "a,,b," gives {"a", "b"}.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> parts;
    std::stringstream in(list);
    for (std::string part; std::getline(in, part, ',');) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

// Only these programs are checked for a desktop entry and an icon. The other packaged programs get
// only the version check and the man page check.
const std::set<std::string> kDesktopPrograms = {"bathyra", "sernak", "replotra", "flashor"};

// The package, built and unpacked once: ctest runs every test case in a
// process of its own, so the checks share one case.
struct UnpackedPackage {
    TempDir dir;
    std::string deb;
    std::string root;
    std::string log;

    // Each step runs only if the one before it succeeded, so any failure leaves root empty and the
    // test reports log. If out holds several .deb files, the last one the iterator lists is used.
    UnpackedPackage() {
        const std::string out = dir.file("out");
        const test::ProgramRun cpack =
            RunToEnd({CPACK_PROGRAM, "--config", CPACK_CONFIG, "-G", "DEB", "-B", out}, kPackageBound);
        log = "cpack: " + cpack.out + cpack.err;
        if (cpack.status != 0) return;
        for (const auto& entry : fs::directory_iterator(out)) {
            if (entry.path().extension() == ".deb") deb = entry.path().string();
        }
        if (deb.empty()) return;
        const test::ProgramRun unpack = RunToEnd({DPKG_DEB_PROGRAM, "-x", deb, dir.file("root")}, kPackageBound);
        log += "dpkg-deb -x: " + unpack.out + unpack.err;
        if (unpack.status == 0) root = dir.file("root");
    }

    // Reads one control field of the .deb. The value keeps the trailing newline that dpkg-deb
    // prints, and a failed run gives an empty string.
    std::string Field(const std::string& name) const {
        const test::ProgramRun run = RunToEnd({DPKG_DEB_PROGRAM, "-f", deb, name}, kRunBound);
        return run.status == 0 ? run.out : std::string();
    }
};

void ExpectEveryProgramAnswersVersion(const UnpackedPackage& package, const std::vector<std::string>& programs) {
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const std::string path = package.root + "/usr/bin/" + program;
        ASSERT_TRUE(fs::exists(path));
        const test::ProgramRun run = RunToEnd({path, "--version"}, kRunBound);
        EXPECT_EQ(run.status, 0) << run.err;
        // Compares only the first output line, including its newline. With no newline at all, find
        // gives npos and npos + 1 wraps to 0, so the part compared is empty and the check fails.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), VersionLine(program));
    }
}

void ExpectDesktopEntriesIconsAndManPages(const UnpackedPackage& package, const std::vector<std::string>& programs) {
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        // MAN_PAGES_BUILT comes from the build, and the man pages are looked for only when they
        // were built.
        if (MAN_PAGES_BUILT) {
            EXPECT_TRUE(fs::exists(package.root + "/usr/share/man/man1/" + program + ".1.gz"));
        }
        if (kDesktopPrograms.count(program) == 0) continue;
        const std::string entry = package.root + "/usr/share/applications/" + program + ".desktop";
        ASSERT_TRUE(fs::exists(entry));
        const std::string text = test::ReadFileText(entry);
        // The leading "\n" makes each key match only at the start of a line. Exec may carry
        // arguments after the program name, but Icon must end its line.
        EXPECT_NE(text.find("\nExec=" + program), std::string::npos);
        EXPECT_NE(text.find("\nIcon=" + program + "\n"), std::string::npos);
        const std::string icon = package.root + "/usr/share/icons/hicolor/scalable/apps/" + program + ".svg";
        ASSERT_TRUE(fs::exists(icon));
        EXPECT_NE(test::ReadFileText(icon).find("<svg"), std::string::npos);
        // The validator is optional: an empty program path skips this check.
        if (!std::string(DESKTOP_FILE_VALIDATE_PROGRAM).empty()) {
            const test::ProgramRun check = RunToEnd({DESKTOP_FILE_VALIDATE_PROGRAM, entry}, kRunBound);
            EXPECT_EQ(check.status, 0) << check.out << check.err;
        }
    }
}

TEST(Package, InstallsInACleanFolderAndEveryProgramStartsFromThere) {
    // On a host without dpkg-deb the test is skipped rather than failed.
    if (std::string(DPKG_DEB_PROGRAM).empty()) {
        GTEST_SKIP() << "dpkg-deb is missing (Debian package dpkg): the .deb cannot be unpacked here";
    }
    const UnpackedPackage package;
    ASSERT_FALSE(package.root.empty()) << "the package was not built or unpacked\n" << package.log;
    const std::vector<std::string> programs = Split(PACKAGED_PROGRAMS);
    ASSERT_FALSE(programs.empty());

    ExpectEveryProgramAnswersVersion(package, programs);
    ExpectDesktopEntriesIconsAndManPages(package, programs);

    // Field values end with the newline that dpkg-deb prints.
    EXPECT_EQ(package.Field("Package"), "velmora740\n");
    EXPECT_EQ(package.Field("Version"), std::string(VelmoraVersion()) + "\n");
    // dpkg-shlibdeps found the C++ runtime and, for the windowed programs, Qt 6.
    const std::string depends = package.Field("Depends");
    EXPECT_NE(depends.find("libstdc++6"), std::string::npos) << depends;
    EXPECT_NE(depends.find("libqt6widgets6"), std::string::npos) << depends;
}

}  // namespace
}  // namespace velmora
