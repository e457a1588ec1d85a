// `bathyra --headless --simulate --snapshot FILE.png --size WxH` in-process:
// the echogram view written at exit, with the profile's display settings and
// those of the command line, and the profile left as it was.
#include "bathyra/app/headless_run.h"
#include "bathyra/app/simulated_bus.h"
#include "support/bathyra_headless_run.h"
#include "common/echo_colours.h"
#include "bathyra/echo/echogram_surfaces.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Points XDG_CONFIG_HOME at the temporary folder for each test, so the headless run finds and
// writes its profile under m_dir. The destructor puts the variable back as it was. m_hadConfig
// tells an unset variable from one set to an empty string, so an unset one is unset again rather
// than left empty.
class HeadlessSnapshotTest : public testing::Test {
protected:
    HeadlessSnapshotTest() {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_oldConfig = old ? old : "";
        // The pointer from getenv is copied into m_oldConfig before setenv, because setenv may
        // change the storage it points to.
        m_hadConfig = old != nullptr;
        setenv("XDG_CONFIG_HOME", m_dir.path().c_str(), 1);
    }
    ~HeadlessSnapshotTest() override {
        if (m_hadConfig) {
            setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

    // Runs the program in-process with these arguments. It appends whatever the run wrote to its
    // error stream to messages, if given, and returns the exit status.
    int Run(const std::vector<std::string>& args, std::string* messages = nullptr) {
        const test::HeadlessRunResult run = test::RunBathyraHeadless(args);
        if (messages) messages->append(run.err);
        return run.status;
    }

    // The profile sits in an organisation folder under the config directory. The second test
    // creates that folder itself before writing the file.
    std::string ProfilePath() const { return m_dir.path() + "/Velmora Engineering Limited/Bathyra.ini"; }

    test::TempDir m_dir;
    std::string m_oldConfig;
    bool m_hadConfig = false;
};

// Counts pixels with a gray level below 96 in the leftmost width columns, over every row. For a
// 640x480 picture with width 300, that is 144000 pixels checked.
int CountDark(const QImage& picture, int width) {
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            dark += qGray(picture.pixel(x, y)) < 96;
        }
    }
    return dark;
}

TEST_F(HeadlessSnapshotTest, WritesTheEchogramViewOfTheGivenSize) {
    const std::string png = m_dir.file("echo.png");
    ASSERT_EQ(Run({"--headless", "--simulate", "--fast", "--pings", "300", "--snapshot", png, "--size", "640x480"}),
              kExitOk);
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString(png)));
    ASSERT_EQ(picture.size(), QSize(640, 480));
    // 300 columns of survey with a bottom echo, the cursor line after them.
    EXPECT_GT(CountDark(picture, 300), 300 * 4);
    EXPECT_EQ(picture.pixel(590, 240), echo_colour::kSilver);  // the strip's separator
    // Counts pure black pixels in columns 591 to 639, right of the silver separator at 590, across
    // all 480 rows.
    int labelPixels = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 591; x < 640; ++x) labelPixels += picture.pixel(x, y) == echo_colour::kBlack;
    }
    EXPECT_GT(labelPixels, 100);
    // A run without a profile must leave no text at the profile path.
    EXPECT_FALSE(test::ReadFileText(ProfilePath()).size() > 0);  // nothing written
}

TEST_F(HeadlessSnapshotTest, ProfileSettingsWithCommandLineOverridesAndTheProfileUntouched) {
    // Mode=3 in the profile is overridden by --display-mode 4. Reverse Video=1 has no override and
    // so must still apply.
    const std::string profileText = "[Display Settings]\nReverse Video=1\nMode=3\n";
    std::filesystem::create_directories(m_dir.path() + "/Velmora Engineering Limited");
    test::WriteFileText(ProfilePath(), profileText);
    // Confirmed before the run, so the final comparison proves the run did not rewrite the file.
    ASSERT_EQ(test::ReadFileText(ProfilePath()), profileText);
    const std::string png = m_dir.file("stacked.png");
    ASSERT_EQ(Run({"--headless", "--simulate", "--fast", "--pings", "50", "--snapshot", png, "--size", "400x300",
                   "--display-mode", "4"}),
              kExitOk);
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString(png)));
    EXPECT_EQ(picture.pixel(200, 100), echo_colour::kBlack);                // reverse video background
    // x=395 is near the right edge, and y=150 is half of the 300-pixel height.
    EXPECT_EQ(picture.pixel(400 - 5, 150), echo_colour::kSilver);           // the stacked strip's middle line
    EXPECT_EQ(test::ReadFileText(ProfilePath()), profileText);
}

// The folder does not exist, so writing fails. The run must end with kExitSnapshotFailed and write
// exactly one line naming the path.
TEST_F(HeadlessSnapshotTest, AnUnwritableSnapshotIsReported) {
    std::string messages;
    const std::string png = m_dir.file("missing-folder/echo.png");
    EXPECT_EQ(Run({"--headless", "--simulate", "--fast", "--pings", "5", "--snapshot", png}, &messages),
              kExitSnapshotFailed);
    EXPECT_EQ(messages, "bathyra: cannot write the snapshot '" + png + "'\n");
}

}  // namespace
}  // namespace velmora
