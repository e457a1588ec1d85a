// bathyra: the sounder control program, in its window or (--headless) on the
// command line.

#include "bathyra/app/command_line.h"
#include "bathyra/app/headless_run.h"
#include "bathyra/app/simulated_bus.h"
#include "bathyra/shell/bathyra_window.h"
#include "platform/scsi/scsi_backend.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// SIGINT and SIGTERM are blocked and picked up between messages, so that an
// interrupted run still shuts down in order (restoring control to the sounder).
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

int main(int argc, char** argv) {
    using namespace velmora;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedCommandLine parsed = ParseBathyraCommandLine(args);
    switch (parsed.action) {
    case CommandLineAction::Help:
        std::fputs(BathyraUsage().c_str(), stdout);
        return kExitOk;
    case CommandLineAction::Version:
        std::fputs(BathyraVersionText().c_str(), stdout);
        return kExitOk;
    case CommandLineAction::Error:
        std::fprintf(stderr, "bathyra: %s\nTry 'bathyra --help' for more information.\n", parsed.error.c_str());
        return kExitUsage;
    case CommandLineAction::Run:
        break;
    }
    if (!parsed.options.headless) {
        return RunBathyraWindow(argc, argv, parsed.options, std::getenv(kScsiBackendVariable));
    }
    const sigset_t stopSignals = BlockStopSignals();
    // The echogram of --snapshot (and of --line, whose pings go through it)
    // draws text, which needs a GUI application; a headless run never needs a
    // display for it.
    std::optional<QGuiApplication> drawing;
    if (!parsed.options.snapshot.empty() || parsed.options.line.given || parsed.options.recorder) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        drawing.emplace(argc, argv);
    }
    HeadlessIo io;
    io.interrupted = [&] { return StopSignalPending(stopSignals); };
    io.scsiEnvironment = std::getenv(kScsiBackendVariable);
    return RunHeadless(parsed.options, MakeSimulatedBus, io);
}
