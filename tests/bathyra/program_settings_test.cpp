// Bathyra's program settings kept by the view: the PC ping interval, the
// control dialogs' rectangles and open flags, the depth-log selection, and
// other owners' sections behind the settings hook. A first run with an empty
// profile has the defaults; what one run writes, the next reads.

#include "bathyra/core/command_ids.h"
#include "bathyra/core/program_settings.h"
#include "common/profile.h"
#include "sim_cycle_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::SimCycleFixture;
using test::TempDir;

CBathyraView::HandOver WithProfile(Profile& profile, SettingsHook* settings = nullptr) {
    CBathyraView::HandOver h;
    h.profile = &profile;
    h.settings = settings;
    return h;
}

// Runs the program once on `profile` (found, a few polls, closed), with
// `during` given the running view; then saves the profile as the program does.
void OneRun(Profile& profile, const std::function<void(SimCycleFixture&)>& during) {
    SimCycleFixture f(SimCycleFixture::FastConfig(), {}, WithProfile(profile));
    f.Create();
    f.PollTick();
    during(f);
    f.View().OnDestroy();
    ASSERT_TRUE(profile.Save().ok());
}

TEST(ProgramSettings, AFirstRunWithAnEmptyProfileHasTheDefaults) {
    TempDir dir;
    Profile profile(dir.file("Bathyra.ini"));
    SimCycleFixture f(SimCycleFixture::FastConfig(), {}, WithProfile(profile));
    f.Create();
    EXPECT_EQ(f.View().PingInterval(), 50u);
    EXPECT_EQ(f.Host().TimerPeriod(view_timer::kPingTrigger), 50);
    EXPECT_TRUE(f.View().Dialogs().ToReopen(true, true).empty());
    for (const ControlDialogInfo& info : ControlDialogTable()) {
        EXPECT_EQ(f.View().Dialogs().Rect(info.dialog), info.defaultRect) << info.section;
        EXPECT_FALSE(f.View().Dialogs().BoxActive(info.dialog)) << info.section;
    }
}

TEST(ProgramSettings, TheControlDialogsKeepTheirPlacesInFixedSections) {
    const std::pair<ControlDialog, std::pair<const char*, ScreenRect>> expected[] = {
        {ControlDialog::BarCheck, {"BarCheck", {35, 40, 210, 270}}},
        {ControlDialog::Controls, {"Controls", {30, 30, 350, 360}}},
        {ControlDialog::Lf, {"LF", {155, 20, 275, 410}}},
        {ControlDialog::Hf, {"HF", {30, 20, 150, 410}}},
        {ControlDialog::RangeSetup, {"Range", {20, 265, 130, 590}}},
        {ControlDialog::LfMultiplexer, {"LfMux", {135, 60, 247, 264}}},
        {ControlDialog::HfMultiplexer, {"HfMux", {25, 60, 137, 264}}},
        {ControlDialog::DepthsDisplay, {"DepthsDisplay", {25, 60, 265, 195}}},
    };
    for (const auto& [dialog, place] : expected) {
        EXPECT_EQ(InfoOf(dialog).section, place.first);
        EXPECT_EQ(InfoOf(dialog).defaultRect, place.second) << place.first;
        EXPECT_EQ(ControlDialogClosedBy(InfoOf(dialog).closedMessage), dialog) << place.first;
    }
    EXPECT_FALSE(ControlDialogClosedBy(view_message::kContrastClosed));
}

TEST(ProgramSettings, WhatOneRunWritesTheNextReads) {
    TempDir dir;
    const std::string path = dir.file("Bathyra.ini");
    {
        Profile profile(path);
        OneRun(profile, [](SimCycleFixture& f) {
            f.View().ApplyPingInterval(120);
            DialogPlacements& d = f.View().Dialogs();
            // Closed by the user: the flag goes, the rectangle stays.
            d.Opened(ControlDialog::Lf);
            d.Closed(ControlDialog::Lf, {200, 30, 320, 420}, DialogClose::ByUser);
            // Still open at exit: both stay.
            d.Opened(ControlDialog::Hf);
            d.Closed(ControlDialog::Hf, {5, 6, 125, 396}, DialogClose::AtShutdown);
            d.Opened(ControlDialog::HfMultiplexer);
            d.Closed(ControlDialog::HfMultiplexer, {25, 60, 137, 264}, DialogClose::AtShutdown);
            f.View().OnCommand(command_id::kDepthLogFirstFormat + 3);  // code 5
        });
    }
    const std::string text = test::ReadFileText(path);
    EXPECT_NE(text.find("[PC Sync]\nPing Interval=120\n"), std::string::npos);
    EXPECT_NE(text.find("[HF]\nBox Active=1\nRect=0005 0006 0125 0396\n"), std::string::npos);
    EXPECT_NE(text.find("[LF]\nBox Active=0\nRect=0200 0030 0320 0420\n"), std::string::npos);
    EXPECT_NE(text.find("[BarCheck]\nBox Active=0\nRect=0035 0040 0210 0270\n"), std::string::npos);
    EXPECT_NE(text.find("Depth Format Flag=5\n"), std::string::npos);

    Profile profile(path);
    SimCycleFixture f(SimCycleFixture::FastConfig(), {}, WithProfile(profile));
    f.Create();
    EXPECT_EQ(f.View().PingInterval(), 120u);
    EXPECT_EQ(f.Host().TimerPeriod(view_timer::kPingTrigger), 120);
    const DialogPlacements& d = f.View().Dialogs();
    EXPECT_EQ(d.Rect(ControlDialog::Hf), (ScreenRect{5, 6, 125, 396}));
    EXPECT_EQ(d.Rect(ControlDialog::Lf), (ScreenRect{200, 30, 320, 420}));
    EXPECT_EQ(d.ToReopen(true, true), (std::vector<ControlDialog>{ControlDialog::Hf, ControlDialog::HfMultiplexer}));
    // A multiplexer dialog reopens only on a sounder with that multiplexer.
    EXPECT_EQ(d.ToReopen(false, true), (std::vector<ControlDialog>{ControlDialog::Hf}));
}

TEST(ProgramSettings, AnEmptyRectGivesTheDefaultPlacement) {
    TempDir dir;
    Profile profile(dir.file("Bathyra.ini"));
    profile.WriteString("Range", "Rect", "");
    profile.WriteInt("Range", "Box Active", 1);
    profile.WriteString("Controls", "Rect", "0100 0120 0420 0450");
    DialogPlacements d;
    d.Read(profile);
    EXPECT_EQ(d.Rect(ControlDialog::RangeSetup), (ScreenRect{20, 265, 130, 590}));
    EXPECT_TRUE(d.BoxActive(ControlDialog::RangeSetup));
    EXPECT_EQ(d.Rect(ControlDialog::Controls), (ScreenRect{100, 120, 420, 450}));
}

// Other owners' sections: read after the view's own in the constructor,
// written before them when the window goes, in the order given.
TEST(ProgramSettings, OtherOwnersAreReadAndWrittenThroughTheHook) {
    struct Owner final : SettingsHook {
        Owner(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
        void ReadINIData() override { m_log.push_back("read " + m_name); }
        void WriteINIData() override { m_log.push_back("write " + m_name); }
        std::vector<std::string>& m_log;
        std::string m_name;
    };
    std::vector<std::string> log;
    Owner display(log, "display");
    Owner lines(log, "line files");
    SettingsHookList list{&display, nullptr, &lines};
    TempDir dir;
    Profile profile(dir.file("Bathyra.ini"));
    {
        SimCycleFixture f(SimCycleFixture::FastConfig(), {}, WithProfile(profile, &list));
        EXPECT_EQ(log, (std::vector<std::string>{"read display", "read line files"}));
        f.Create();
        f.View().OnDestroy();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"read display", "read line files", "write display", "write line files"}));
}

}  // namespace
}  // namespace velmora
