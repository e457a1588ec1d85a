#include "bathyra/shell/bathyra_window.h"

#include "bathyra/app/headless_run.h"
#include "bathyra/app/simulated_bus.h"
#include "bathyra/shell/bathyra_program.h"
#include "platform/qt/qt_host.h"

#include <QApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace velmora {

namespace {

// Without a platform named and without a display, Qt would abort; say so plainly instead.
bool DisplayAvailable() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// SIGINT and SIGTERM close the window like Exit, so that the sounder gets
// control back and the settings are written: they are blocked and picked up
// by a timer of the event loop.
constexpr int kSignalCheckMs = 100;

sigset_t BlockStopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    return set;
}

bool StopSignalPending(const sigset_t& set) {
    timespec zero{};
    return sigtimedwait(&set, nullptr, &zero) > 0;
}

}  // namespace

int RunBathyraWindow(int& argc, char** argv, const BathyraOptions& options, const char* scsiEnvironment) {
    if (!DisplayAvailable()) {
        std::fputs("bathyra: no display to open the window on; run with --headless\n", stderr);
        return kExitUsage;
    }
    // Before Qt starts any thread, so that every thread keeps them blocked.
    const sigset_t stopSignals = BlockStopSignals();
    QApplication application(argc, argv);
    QApplication::setApplicationName(kBathyraTitle);
    BathyraProgram program(options, Profile::PathFor(kBathyraProfileName));
    std::string error;
    if (!program.Start(MakeSimulatedBus, scsiEnvironment, error)) {
        std::fprintf(stderr, "bathyra: %s\n", error.c_str());
        return kExitNoSounder;
    }
    QTimer signalCheck;
    QObject::connect(&signalCheck, &QTimer::timeout, [&] {
        if (StopSignalPending(stopSignals)) {
            program.Frame().close();
        }
    });
    signalCheck.start(kSignalCheckMs);
    application.exec();
    program.Shutdown();
    return program.ExitStatus();
}

}  // namespace velmora
