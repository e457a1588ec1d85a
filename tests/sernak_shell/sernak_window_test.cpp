// Sernak's window offscreen: menus enabled and checked from the link state
// and the flag words, the items' prompts, the view's lines, the Connection
// Status dialog's Cancel, and closing deferred while an exchange runs.

#include "serial/shell/connection_status_dialog.h"
#include "sernak/shell/sernak_frame.h"
#include "serial/shell/status_lines_view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Builds a SernakFrame with no sounder behind it. The callbacks hand the frame the test's
// MenuState and setup, record every item it asks to run, and answer true to the fourth query only
// while state.busy is false.
struct Window {
    MenuState state;
    SounderSetup current;
    StatusLines lines;
    // The items the frame asked to run, in the order it asked.
    std::vector<MenuItem> ran;
    SernakFrame frame{lines,
                      {[this] { return state; }, [this]() -> const SounderSetup& { return current; },
                       [this](MenuItem item) { ran.push_back(item); }, [this] { return !state.busy; }}};

    // Reads the enabled state of the QAction the frame holds for the item.
    bool Enabled(MenuItem item) const { return frame.Action(item)->isEnabled(); }
};

// Checks that RefreshMenus enables and checks actions from the MenuState flag words and from the
// current setup's values.
TEST(SernakWindow, MenusFollowTheFlagWords) {
    Window w;
    w.frame.RefreshMenus();
    EXPECT_FALSE(w.Enabled(MenuItem::UnitsFeet));  // no link yet
    EXPECT_TRUE(w.Enabled(MenuItem::PcPort));

    // A full sounder: sounding setup, printer, both multiplexers, pinger, BCD formats.
    w.state = {0, true, 0x0001, 0x8074, true, true, false};
    // Units 1 and TVG 2 are what put the check marks on Feet and 40logR below.
    w.current.Units = 1;
    w.current.TVG = 2;
    w.frame.RefreshMenus();
    for (MenuItem item : {MenuItem::HfControls, MenuItem::LfControls, MenuItem::MultiplexerHf, MenuItem::Com4,
                          MenuItem::Format13, MenuItem::PrinterBasic, MenuItem::PingerOn, MenuItem::TvgOff,
                          MenuItem::UnitsFeet, MenuItem::PrintSetup}) {
        // Streaming the item's enum value names the item that failed.
        EXPECT_TRUE(w.Enabled(item)) << static_cast<int>(item);
    }
    EXPECT_TRUE(w.frame.Action(MenuItem::UnitsFeet)->isChecked());
    EXPECT_TRUE(w.frame.Action(MenuItem::Tvg40LogR)->isChecked());
    EXPECT_FALSE(w.frame.Action(MenuItem::TvgOff)->isChecked());

    // Low flag word 0x0000, no serial-to-BCD: only the basic commands.
    w.state = {0, true, 0x0000, 0x0000, true, true, false};
    w.frame.RefreshMenus();
    for (MenuItem item : {MenuItem::HfControls, MenuItem::MainSettings, MenuItem::MultiplexerLf,
                          MenuItem::Format12, MenuItem::PrinterBanners, MenuItem::PingerOff, MenuItem::TvgOff,
                          MenuItem::PrimaryHf, MenuItem::HelpContents}) {
        EXPECT_FALSE(w.Enabled(item)) << static_cast<int>(item);
    }
    for (MenuItem item : {MenuItem::Load, MenuItem::Com4, MenuItem::Format11, MenuItem::LogRate7,
                          MenuItem::UnitsFathoms, MenuItem::SetDate, MenuItem::Rescan, MenuItem::PcPort}) {
        EXPECT_TRUE(w.Enabled(item)) << static_cast<int>(item);
    }
    // Triggering an action only hands the item to the run callback; the frame does no work of its
    // own, so the item turns up in `ran`.
    w.frame.Action(MenuItem::UnitsMeters)->trigger();
    EXPECT_EQ(w.ran, (std::vector<MenuItem>{MenuItem::UnitsMeters}));
}

// Checks the top menu titles in order, two status-bar prompts, an item's text, and where the
// status-lines view places its lines.
TEST(SernakWindow, MenuBarAndPrompts) {
    Window w;
    QStringList top;
    for (QAction* a : w.frame.menuBar()->actions()) top << a->text();
    EXPECT_EQ(top, (QStringList{"&File", "Operational", "Com Ports", "Depth Logging", "&Setup", "&Upgrades", "&Help"}));
    EXPECT_EQ(w.frame.Action(MenuItem::Tvg20LogR)->statusTip(), "Turn TVG to 20logR.");
    EXPECT_EQ(w.frame.Action(MenuItem::Format4)->statusTip(),
              "Set the echosounder to output the Echotrac depth log string.");
    EXPECT_EQ(w.frame.Action(MenuItem::TvgBottomRefd)->text(), "Bottom Ref'd");
    EXPECT_EQ(StatusLinesView::LineRect(0, 100).topLeft(), QPoint(2, 2));
    EXPECT_EQ(StatusLinesView::LineRect(5, 100).topLeft(), QPoint(2, 102));
}

// With busy set, even Exit and PC Port are disabled. A close event is refused and remembered as
// pending, and it is accepted once busy clears.
TEST(SernakWindow, BusyDisablesEveryCommandAndDefersClosing) {
    Window w;
    w.state = {0, true, 0x0001, 0x8074, true, true, true};
    w.frame.RefreshMenus();
    for (MenuItem item : {MenuItem::PcPort, MenuItem::Rescan, MenuItem::DownloadTag, MenuItem::Exit,
                          MenuItem::UnitsFeet}) {
        EXPECT_FALSE(w.Enabled(item)) << static_cast<int>(item);
    }
    QCloseEvent refused;
    QApplication::sendEvent(&w.frame, &refused);
    // The close callback returns false while busy, so the frame ignores the event and sets
    // ClosePending instead of closing.
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_TRUE(w.frame.ClosePending());
    // Clearing busy makes the fourth callback return true, so the next close is accepted and the
    // pending flag is dropped.
    w.state.busy = false;
    QCloseEvent accepted;
    QApplication::sendEvent(&w.frame, &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_FALSE(w.frame.ClosePending());
}

// The dialog runs its abort callback both on a Cancel click and on reject, which is what Escape
// triggers.
TEST(SernakWindow, ConnectionStatusCancelSetsTheFlag) {
    bool aborted = false;
    ConnectionStatusDialog dialog([&] { aborted = true; });
    dialog.SetAttempt("Testing 38400, even, 8 data, 1 stop...");
    EXPECT_EQ(dialog.Attempt(), "Testing 38400, even, 8 data, 1 stop...");
    dialog.CancelButton()->click();
    EXPECT_TRUE(aborted);
    aborted = false;
    dialog.reject();  // Escape
    EXPECT_TRUE(aborted);
}

}  // namespace
}  // namespace velmora::test
