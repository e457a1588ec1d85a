// bathyra-dialog-pictures FOLDER: starts Bathyra's window on the in-process
// simulator, opens every dialog in turn and saves a picture of each (and of
// the window with its menus' owner) into FOLDER as PNG files. Run it under
// Xvfb (scripts/dialog-pictures) or on the offscreen platform.
#include "bathyra/core/command_ids.h"
#include "bathyra/dialogs/line_file_setup_dialog.h"
#include "bathyra/shell/about_box.h"
#include "bathyra/shell/bathyra_program.h"
#include "bathyra/shell/program_icon.h"
#include "simulator/in_process_simulator.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <string>

namespace velmora {
namespace {

// Pumps events in slices of up to 10 ms until `done` is true, checking it before each slice. It
// returns false once more than timeoutMs has passed.
bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Processes events for `ms` milliseconds whatever happens, giving timers and pings time to run.
void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Every dialog can be shown: pinger mode and the Trimble devices too.
std::unique_ptr<ScsiBusModel> PictureSimulator(const BathyraOptions& options) {
    // Extra capability bits make the sounder report pinger mode and the device dialogs, so their
    // commands are enabled.
    sim::SounderConfig config;
    config.traits.capabilityLow |= capability::kPingerMode;
    config.traits.capabilityHigh |= capability::kTrimbleDevices;
    config.fast = options.fast;
    return sim::MakeInProcessSimulator(config, sim::BusPlan{});
}

// `file` is a base name; save appends ".png" and the folder.
struct Shot {
    int commandId;
    const char* file;
};

constexpr Shot kShots[] = {
    {command_id::kControls, "controls"},         {command_id::kHf, "hf"},
    {command_id::kLf, "lf"},                     {command_id::kRangeSetup, "range-setup"},
    {command_id::kBarCheck, "bar-check"},        {command_id::kHfMultiplexer, "hf-multiplexer"},
    {command_id::kLfMultiplexer, "lf-multiplexer"}, {command_id::kContrast, "contrast"},
    {command_id::kDisplaySettings, "display-settings"}, {command_id::kEventAnnotation, "event-annotation"},
    {command_id::kDepths, "depths-display"},     {command_id::kEventMarks, "event-marks"},
    {command_id::kScsiPingRate, "ping-rate"},    {command_id::kTrackingGate, "tracking-gate"},
    {command_id::kPingerMode, "pinger-mode"},    {command_id::kCom1, "com1"},
    {command_id::kCom3, "com3"},                 {command_id::kDepthLogConfigure, "depth-log-formatting"},
};

int Run(int argc, char** argv) {
    // Exactly one argument, the output folder, is accepted; anything else exits with 2.
    if (argc != 2) {
        std::fputs("usage: bathyra-dialog-pictures FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir profileDir;
    BathyraOptions options;
    options.simulate = true;
    options.fast = true;
    // The profile lives in a temporary folder. Because `program` is declared after profileDir, it
    // is destroyed first, and its final profile save lands before the folder is removed.
    BathyraProgram program(options, (profileDir.path() + "/Bathyra.ini").toStdString());
    std::string error;
    if (!program.Start(PictureSimulator, nullptr, error)) {
        std::fprintf(stderr, "bathyra-dialog-pictures: %s\n", error.c_str());
        return 1;
    }
    program.Frame().resize(1000, 620);
    // Waits up to 60 s for valid parameters and more than 200 processed pings before any picture
    // is taken.
    if (!RunUntil([&] { return program.HasView() && program.View().ParametersValid() && program.View().PingsProcessed() > 200; },
                  60000)) {
        std::fputs("bathyra-dialog-pictures: the simulated sounder did not run\n", stderr);
        return 1;
    }
    int failures = 0;
    // Each failed write adds to `failures`, and each written path is printed on standard output.
    const auto save = [&](QWidget& widget, const char* name) {
        const QString path = folder + "/" + QString::fromLatin1(name) + ".png";
        if (!widget.grab().save(path)) {
            std::fprintf(stderr, "bathyra-dialog-pictures: cannot write %s\n", path.toLocal8Bit().constData());
            ++failures;
        } else {
            std::printf("%s\n", path.toLocal8Bit().constData());
        }
    };
    save(program.Frame(), "window");
    for (const Shot& shot : kShots) {
        // States are refreshed before each look-up, so isEnabled reflects the sounder's current
        // state.
        program.Frame().RefreshCommandStates();
        QAction* action = program.Frame().Action(shot.commandId);
        if (!action || !action->isEnabled()) {
            std::fprintf(stderr, "bathyra-dialog-pictures: command %d is not enabled\n", shot.commandId);
            ++failures;
            continue;
        }
        action->trigger();
        Settle(300);  // a few pings refresh the dialog
        // The dialog is searched for in order: the modal one from ViewDialogs, then the active
        // window, then the first visible top-level dialog.
        QDialog* dialog = program.Dialogs().Modal();
        if (!dialog) dialog = qobject_cast<QDialog*>(QApplication::activeWindow());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QDialog*>(w);
            if (!dialog && d && d->isVisible()) dialog = d;
        }
        if (!dialog) {
            std::fprintf(stderr, "bathyra-dialog-pictures: command %d opened nothing\n", shot.commandId);
            ++failures;
            continue;
        }
        save(*dialog, shot.file);
        // Rejecting closes the dialog without applying it, and the short settle lets it close
        // before the next command.
        dialog->reject();
        Settle(100);
    }
    LineFileSettings line;
    line.nextLineNumber = 7;
    line.binary = line.ascii = line.compress = true;
    LineFileSetupDialog lineSetup(line, program.LineFiles()->ViewFolder(), true, &program.Frame());
    lineSetup.show();
    Settle(100);
    save(lineSetup, "line-file-setup");
    std::unique_ptr<QDialog> about = MakeAboutBox(&program.Frame());
    about->show();
    Settle(100);
    save(*about, "about");
    // Closing the frame runs Shutdown through its close callback. The exit status is 0 only when
    // every picture was written.
    program.Frame().close();
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    // The QApplication must exist before Run builds any widget; the icon applies to every window.
    QApplication application(argc, argv);
    QApplication::setWindowIcon(velmora::BathyraIcon());
    return velmora::Run(argc, argv);
}
