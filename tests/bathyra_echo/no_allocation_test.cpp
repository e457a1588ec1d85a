// Once the echogram is running, a ping without an event allocates nothing:
// decoding, column fill, stretch, scroll, grid, overlays, relabelling checks
// and the scope trace all work in memory made at start or at resize.
#include "allocation_counter.h"
#include "echo_rig.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace velmora {
namespace {

struct Case {
    const char* name;
    int mode;
    bool scroll;
};

const Case kCases[] = {
    {"overlayed", display_mode::kOverlayed, false},
    {"overlayed scrolling", display_mode::kOverlayed, true},
    {"stacked", display_mode::kStacked, false},
    {"palette test", display_mode::kPaletteTest, true},
    {"scope dual", display_mode::kScopeDual, false},
    {"scope hf", display_mode::kScopeHf, false},
};

TEST(EchoAllocation, APingAllocatesNothingOnceRunning) {
    ASSERT_TRUE(test::StartCountingAllocations());
    for (const Case& c : kCases) {
        test::EchoRig rig;
        rig.settings.mode = c.mode;
        rig.settings.scroll = c.scroll;
        rig.settings.embeddedGridText = true;
        rig.settings.heaveOverlay = true;
        rig.settings.correctedOverlay = true;
        rig.settings.uncorrectedOverlay = true;
        rig.process.OnSize(1920, 1080);
        test::PingSpec a(90, 160, 0, 50);
        a.fields.header.heave = 35;
        a.fields.hf.depth = 21.5f;
        a.fields.lf.depth = 22.0f;
        test::PingSpec b(30, 200, 0, 50);
        // Warm up past the embedded grid text, which is drawn once per window.
        for (int i = 0; i < 100; ++i) {
            rig.Feed(i % 2 ? a.fields : b.fields);
        }
        rig.Load(a.fields);
        const long before = test::AllocationCount();
        for (int i = 0; i < 500; ++i) {
            rig.process.ProcessNewPing();
        }
        EXPECT_EQ(test::AllocationCount() - before, 0) << c.name;
    }
}

TEST(EchoAllocation, TheCounterSeesQtAllocations) {
    ASSERT_TRUE(test::StartCountingAllocations());
    const long before = test::AllocationCount();
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(0);
    EXPECT_GT(test::AllocationCount(), before);
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    // Test discovery runs the program outside the test environment too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
