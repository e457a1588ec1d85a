#include "bathyra/shell/bathyra_window.h"

#include "bathyra/app/headless_run.h"
#include "bathyra/app/simulated_bus.h"
#include "bathyra/shell/bathyra_program.h"
#include "bathyra/shell/qt_host.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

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

}  // namespace

int RunBathyraWindow(int& argc, char** argv, const BathyraOptions& options, const char* scsiEnvironment) {
    if (!DisplayAvailable()) {
        std::fputs("bathyra: no display to open the window on; run with --headless\n", stderr);
        return kExitUsage;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(kBathyraTitle);
    BathyraProgram program(options, Profile::PathFor(kBathyraProfileName));
    std::string error;
    if (!program.Start(MakeSimulatedBus, scsiEnvironment, error)) {
        std::fprintf(stderr, "bathyra: %s\n", error.c_str());
        return kExitNoSounder;
    }
    application.exec();
    program.Shutdown();
    return program.ExitStatus();
}

}  // namespace velmora
