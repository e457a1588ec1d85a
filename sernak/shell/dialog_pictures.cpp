// sernak-dialog-pictures PORT FOLDER: starts Sernak's window on the sounder
// behind PORT (soundersim's serial link), opens every dialog in turn from the
// menus and saves a picture of each (and of the window) into FOLDER as PNG
// files. Run it under Xvfb (scripts/dialog-pictures) or on the offscreen platform.
#include "common/profile.h"
#include "serial/shell/connection_status_dialog.h"
#include "sernak/shell/port_dialogs.h"
#include "sernak/shell/sernak_program.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>

namespace velmora {
namespace {

// One picture: the menu item whose dialog is opened, and the PNG file name without folder or
// extension.
struct Shot {
    MenuItem item;
    const char* file;
};

// The dialogs pictured, in the order they are opened; an item that is not enabled in the menus
// when its turn comes counts as a failure.
constexpr Shot kShots[] = {
    {MenuItem::MainSettings, "main-settings"},
    {MenuItem::HfControls, "hf-controls"},
    {MenuItem::LfControls, "lf-controls"},
    {MenuItem::BarCheck, "bar-check"},
    {MenuItem::MultiplexerHf, "multiplexer-hf"},
    {MenuItem::Com1, "com1"},
    {MenuItem::Com3, "com3"},
    {MenuItem::Format1, "depth-log-formatting"},
    {MenuItem::PrinterBasic, "printer-setup"},
    {MenuItem::PrinterOverlays, "printer-overlays"},
    {MenuItem::PrinterBanners, "printer-banners"},
    {MenuItem::AlarmSetup, "alarm"},
    {MenuItem::EventMarks, "event-marks"},
    {MenuItem::SetDate, "date"},
    {MenuItem::Identification, "identification"},
    {MenuItem::PcPort, "pc-port"},
};

// The formatting dialog with a few items checked, so its example shows; the
// dialog is cancelled, so nothing is sent.
void ShowAnExample(QDialog& dialog) {
    // click() rather than setChecked, so the dialog reacts as to a user's click; boxes not found
    // or already checked are left alone.
    for (const char* id : {"1132", "1135", "1136", "1138", "1140", "1163"}) {
        if (auto* box = dialog.findChild<QCheckBox*>(id); box && !box->isChecked()) box->click();
    }
}

// Runs the event loop for `ms` milliseconds so that showing, layout and incoming replies are
// processed before a picture is taken.
void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class Pictures {
public:
    explicit Pictures(QString folder) : m_folder(std::move(folder)) {}

    // grab() renders the widget into a pixmap; a failed write is counted, and a written path is
    // printed on stdout.
    void Save(QWidget& widget, const char* name) {
        const QString path = m_folder + "/" + QString::fromLatin1(name) + ".png";
        if (!widget.grab().save(path)) {
            std::fprintf(stderr, "sernak-dialog-pictures: cannot write %s\n", path.toLocal8Bit().constData());
            ++m_failures;
        } else {
            std::printf("%s\n", path.toLocal8Bit().constData());
        }
    }

    // Triggers the item; the dialog it runs modally is saved and cancelled
    // from a timer inside its own loop.
    void Modal(QAction* action, const char* name, const std::function<void(QDialog&)>& prepare) {
        // trigger() returns only after the dialog's own modal loop ends, so this timer, polling
        // every 20 ms, is what runs while the dialog is open: it waits 200 ms from the start,
        // takes the picture once (`taken`), then rejects the dialog, which ends that loop.
        bool taken = false;
        QTimer poll;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (taken || !dialog || !dialog->isVisible() || clock.elapsed() < 200) return;
            taken = true;
            if (prepare) prepare(*dialog);
            Save(*dialog, name);
            dialog->reject();
        });
        poll.start(20);
        action->trigger();
        poll.stop();
        // An item that returned without a modal dialog ever becoming visible is counted as a
        // failure.
        if (!taken) {
            std::fprintf(stderr, "sernak-dialog-pictures: %s opened no dialog\n", name);
            ++m_failures;
        }
    }

    int Failures() const { return m_failures; }
    void Fail() { ++m_failures; }

private:
    QString m_folder;
    int m_failures = 0;
};

int Run(int argc, char** argv) {
    // Exit code 2 for wrong usage, 1 when the sounder does not answer or any picture failed, 0
    // otherwise.
    if (argc != 3) {
        std::fputs("usage: sernak-dialog-pictures PORT FOLDER\n", stderr);
        return 2;
    }
    const std::string port = argv[1];
    Pictures pictures(QString::fromLocal8Bit(argv[2]));
    // The profile lives in a temporary folder that is deleted when Run returns.
    QTemporaryDir profileDir;
    Profile profile((profileDir.path() + "/Sernak.ini").toStdString());
    SernakHost host;
    SernakProgram program(host, profile);
    program.Core().SetSettings({9600, 8, 0, 0});  // soundersim's COM3 at its defaults
    program.Frame().show();
    if (program.Start(port, false) != kLinkOpen) {
        std::fprintf(stderr, "sernak-dialog-pictures: no sounder answered on %s\n", port.c_str());
        return 1;
    }
    Settle(200);
    pictures.Save(program.Frame(), "window");
    {
        // Shown without exec so it is drawn and saved without blocking; it is destroyed at the end
        // of its block.
        InitialPortSelectionDialog selection(program.Core().PortList(), program.Core().SelectedIndex(), &program.Frame());
        selection.show();
        Settle(100);
        pictures.Save(selection, "initial-port-selection");
    }
    {
        // Given an empty callback and a fixed attempt text, only so it can be pictured.
        ConnectionStatusDialog status([] {}, &program.Frame());
        status.SetAttempt("Testing 9600, none, 8 data, 1 stop");
        status.show();
        Settle(100);
        pictures.Save(status, "connection-status");
    }
    for (const Shot& shot : kShots) {
        // Menus are refreshed before each lookup so an item's enabled state matches the program's
        // current state.
        program.Frame().RefreshMenus();
        QAction* action = program.Frame().Action(shot.item);
        if (!action || !action->isEnabled()) {
            std::fprintf(stderr, "sernak-dialog-pictures: %s is not enabled\n", shot.file);
            pictures.Fail();
            continue;
        }
        pictures.Modal(action, shot.file, shot.item == MenuItem::Format1 ? ShowAnExample : nullptr);
        Settle(100);
    }
    program.Frame().close();
    return pictures.Failures() == 0 ? 0 : 1;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    // QApplication must exist before any widget; it also removes Qt's own options such as
    // -platform from argc and argv, so Run counts only the remaining arguments.
    QApplication application(argc, argv);
    return velmora::Run(argc, argv);
}
