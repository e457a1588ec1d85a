/*
 * Checks the line file setup dialog through its widgets, which are found by object name, with
 * FakeList passed in as the folder lister. Each test builds a dialog from Seed() and a start
 * folder, then drives it with clicks, text edits and emitted list signals. It reads the outcome
 * back through Model(), result() and Store().
 */
#include "bathyra/dialogs/line_file_setup_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Gives the same listing for any folder: a parent entry unless the folder is "/", then one
// subfolder and one drive. A non-root folder therefore has three rows, with [..] at row 0 and
// [harbour] at row 1, even after the dialog moves.
std::vector<FolderEntry> FakeList(const std::string& folder) {
    std::vector<FolderEntry> entries;
    if (folder != "/") entries.push_back({FolderEntry::Kind::Parent, "..", "[..]"});
    entries.push_back({FolderEntry::Kind::Subfolder, "harbour", "[harbour]"});
    entries.push_back({FolderEntry::Kind::Drive, "/", "[-/-]"});
    return entries;
}

// Looks a widget up by object name; the non-fatal EXPECT_NE reports which name was missing and
// lets the test go on.
template <typename T>
T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Line number 12, with binary and compress on; ascii and segY keep their defaults, which the tests
// treat as off since one click turns each on.
LineFileSettings Seed() {
    LineFileSettings settings;
    settings.nextLineNumber = 12;
    settings.binary = true;
    settings.compress = true;
    return settings;
}

TEST(LineFileSetupDialog, ShowsTheSeedAndItsEnabling) {
    LineFileSetupDialog dialog(Seed(), "/data/surveys/2001", false, nullptr, FakeList);
    EXPECT_EQ(dialog.windowTitle(), "Line File Setup");
    EXPECT_EQ(Child<QLineEdit>(dialog, "lineNumber")->text(), "12");
    // The start folder is shown with a trailing slash added.
    EXPECT_EQ(Child<QLabel>(dialog, "folderText")->text(), "/data/surveys/2001/");
    EXPECT_EQ(Child<QListWidget>(dialog, "folderList")->count(), 3);
    EXPECT_TRUE(Child<QCheckBox>(dialog, "binary")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "compress")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(dialog, "segY")->isEnabled());
    QCheckBox* modify = Child<QCheckBox>(dialog, "modifyAscii");
    EXPECT_FALSE(modify->isEnabled());  // ASCII not chosen
    EXPECT_EQ(Child<QLabel>(dialog, "modifyAsciiText")->text(), "Modify ASCII output format");
    // Ticking ASCII enables modifyAscii, and ticking that goes straight into Model().
    Child<QCheckBox>(dialog, "ascii")->click();
    EXPECT_TRUE(modify->isEnabled());
    modify->click();
    EXPECT_TRUE(dialog.Model().modifyAscii);
    Child<QCheckBox>(dialog, "ascii")->click();  // clearing ASCII clears and disables it
    EXPECT_FALSE(modify->isEnabled());
    EXPECT_FALSE(modify->isChecked());
    EXPECT_FALSE(dialog.Model().modifyAscii);

    // Unticking binary disables compress but, unlike modifyAscii, leaves it ticked.
    Child<QCheckBox>(dialog, "binary")->click();
    EXPECT_FALSE(Child<QCheckBox>(dialog, "compress")->isEnabled());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "compress")->isChecked());
}

TEST(LineFileSetupDialog, DoubleClickMovesAndShortensTheFolderText) {
    LineFileSetupDialog dialog(Seed(), "/data/surveys/2001", true, nullptr, FakeList);
    QListWidget* list = Child<QListWidget>(dialog, "folderList");
    // Emitting the signal directly runs the dialog's handler without any mouse events.
    emit list->itemDoubleClicked(list->item(1));  // [harbour]
    EXPECT_EQ(dialog.Model().Folder(), "/data/surveys/2001/harbour/");
    // The label replaces the middle component 2001 with "...", keeping the leading part and the
    // last folder.
    EXPECT_EQ(Child<QLabel>(dialog, "folderText")->text().toStdString(), "/data/surveys/.../harbour/");
    // FakeList puts [..] first in the new folder too, so row 0 goes back up.
    emit list->itemDoubleClicked(list->item(0));  // [..]
    EXPECT_EQ(dialog.Model().Folder(), "/data/surveys/2001/");
}

TEST(LineFileSetupDialog, OkStoresAndCancelDoesNot) {
    LineFileSettings settings = Seed();
    {
        LineFileSetupDialog dialog(settings, "/data", true, nullptr, FakeList);
        Child<QCheckBox>(dialog, "segY")->click();
        Child<QCheckBox>(dialog, "ascii")->click();
        Child<QLineEdit>(dialog, "lineNumber")->setText("7");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        ASSERT_TRUE(dialog.Store(settings));
    }
    EXPECT_TRUE(settings.binary && settings.segY && settings.ascii && settings.compress);
    EXPECT_EQ(settings.folder, "/data/");
    // The entered 7 becomes a three-digit root name, and the next line number is one past it.
    EXPECT_EQ(settings.lineRootName, "007");
    EXPECT_EQ(settings.nextLineNumber, 8);

    // Rejecting without Store() leaves settings as the first dialog wrote them, with folder still
    // "/data/".
    LineFileSetupDialog cancelled(settings, "/elsewhere", true, nullptr, FakeList);
    cancelled.reject();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_EQ(settings.folder, "/data/");
}

TEST(LineFileSetupDialog, ALineNumberOutOfRangeKeepsTheDialogOpen) {
    LineFileSetupDialog dialog(Seed(), "/data", true, nullptr, FakeList);
    // Starting from Rejected means a dialog that wrongly closed would show Accepted.
    dialog.setResult(QDialog::Rejected);
    Child<QLineEdit>(dialog, "lineNumber")->setText("1000");
    QString shown;
    // accept() shows the range message modally and waits in its event loop; this zero timer fires
    // inside that loop, copies the text and closes the box so accept() can return.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                shown = box->text();
                box->accept();
            }
        }
    });
    dialog.accept();
    EXPECT_EQ(shown, "Please enter an integer between 1 and 999.");
    // The result stays Rejected because accept() refused to close.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace velmora
