// Bathyra's Hardcopy against the simulator: `bathyra --headless --simulate
// --recorder emulated:PAPER.png` in-process, the paper read back as a picture.

#include "bathyra/app/headless_run.h"
#include "bathyra/app/simulated_bus.h"
#include "support/bathyra_headless_run.h"
#include "platform/parport/emulated_recorder.h"
#include "support/temp_dir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

using RunResult = test::HeadlessRunResult;

// The HF depth of each ping from --print-pings ("ping     1 12:00:00.106 HF 22.49 LF ...").
std::vector<double> HfDepths(const std::string& out) {
    std::vector<double> depths;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("ping ", 0) != 0) continue;
        const std::size_t hf = line.find(" HF ");
        if (hf == std::string::npos) continue;
        depths.push_back(std::stod(line.substr(hf + 4)));
    }
    return depths;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

struct ModelCase {
    const char* model;
    RecorderModel unit;
    int width;
    // Dot of sample i (single band): first + step * i.
    int first;
    int step;
};

// The simulator's survey lies in the echogram's default window, 0 to 50 m:
// sample i of 1600 stands for i / 1600 of 50 m.
constexpr double kWindowMetres = 50.0;

TEST(BathyraHardcopy, ThePaperOfEveryModelShowsTheBottomOfEachPing) {
    const ModelCase cases[] = {{"9800", RecorderModel::Epc9800, 4096, 448, 2},
                               {"1086", RecorderModel::Gsp1086, 2048, 224, 1},
                               {"850", RecorderModel::Tdu850, 1728, 1663, -1}};
    for (const ModelCase& c : cases) {
        test::TempDir dir;
        const std::string paper = dir.file(std::string("paper") + c.model + ".png");
        const RunResult run = test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--pings", "120", "--print-pings",
                                       "--recorder", "emulated:" + paper + ",model=" + c.model});
        ASSERT_EQ(run.status, kExitOk) << run.err;
        EXPECT_NE(run.err.find("recorder: 120 lines sent"), std::string::npos) << run.err;
        const std::vector<double> depths = HfDepths(run.out);
        ASSERT_EQ(depths.size(), 120u);
        QImage image(QString::fromStdString(paper));
        ASSERT_FALSE(image.isNull()) << c.model;
        ASSERT_EQ(image.width(), c.width);
        ASSERT_EQ(image.height(), 120);
        // Per line, the darkest stretch of 24 samples below the transmit pulse
        // (the first 5 m): the bottom echo. Grid lines are single dots; lines of
        // the label band and fix annotations are skipped.
        double worst = 0;
        int compared = 0;
        for (int y = 60; y < image.height(); ++y) {
            const uchar* row = image.constScanLine(EmulatedRecorder::PaperPixel(c.unit, 0, y, image.height()).y());
            int black = 0;
            for (int x = 0; x < image.width(); ++x) black += row[x] == 0;
            if (black > image.width() / 2) continue;
            auto dark = [&](int i) {
                return 255 - row[EmulatedRecorder::PaperPixel(c.unit, c.first + c.step * i, y, image.height()).x()];
            };
            int best = 0;
            long bestSum = -1;
            long sum = 0;
            constexpr int kWindow = 24;
            constexpr int kBelowPulse = 160;
            for (int i = kBelowPulse; i < 1600; ++i) {
                sum += dark(i);
                if (i >= kBelowPulse + kWindow) sum -= dark(i - kWindow);
                if (i >= kBelowPulse + kWindow - 1 && sum > bestSum) {
                    bestSum = sum;
                    best = i - kWindow + 1;
                }
            }
            const double paperDepth = best * kWindowMetres / 1600.0;
            worst = std::max(worst, std::fabs(paperDepth - depths[static_cast<std::size_t>(y)]));
            ++compared;
        }
        EXPECT_GT(compared, 40) << c.model;
        EXPECT_LT(worst, 1.5) << c.model;
        std::printf("%s: %d lines compared, largest difference %.2f m\n", c.model, compared, worst);
    }
}

TEST(BathyraHardcopy, ARecorderThatStopsAnsweringIsReportedOnceAndPingsGoOn) {
    test::TempDir dir;
    const std::string paper = dir.file("stalled.png");
    // The data-mode command and the first line (13 + 4099 bytes) go out; the second line stalls.
    const RunResult run = test::RunBathyraHeadless({"--headless", "--simulate", "--fast", "--pings", "40", "--print-pings",
                                   "--recorder", "emulated:" + paper + ",model=9800,stall=5000"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(Count(run.err, "Recorder is not responding"), 1) << run.err;
    EXPECT_NE(run.err.find("recorder: 1 lines sent"), std::string::npos) << run.err;
    EXPECT_EQ(HfDepths(run.out).size(), 40u);
    QImage image(QString::fromStdString(paper));
    EXPECT_EQ(image.height(), 1);
}

TEST(BathyraHardcopy, RecorderOptionForms) {
    struct Case {
        const char* text;
        bool ok;
        bool emulated;
        int unit;
    };
    const Case cases[] = {
        {"emulated:p.png", true, true, 1},          {"emulated:p.png,model=1086", true, true, 2},
        {"emulated:p.png,model=850,stall=9", true, true, 3}, {"/dev/parport0", true, false, 1},
        {"/dev/parport1,model=850", true, false, 3}, {"emulated:", false, false, 0},
        {"parport0", false, false, 0},              {"emulated:p.png,model=1234", false, false, 0},
        {"/dev/parport0,stall=3", false, false, 0}, {"emulated:p.png,stall=x", false, false, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto option = ParseRecorderOption(c.text, error);
        ASSERT_EQ(option.has_value(), c.ok) << c.text << ": " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(option->emulated, c.emulated) << c.text;
        EXPECT_EQ(option->unitType, c.unit) << c.text;
    }
    // The window takes the option too (the emulated recorder for users without one).
    const std::vector<std::string_view> windowed = {"--recorder", "emulated:p.png"};
    EXPECT_EQ(ParseBathyraCommandLine(windowed).action, CommandLineAction::Run);
}

}  // namespace
}  // namespace velmora
