// flashor: upgrades the firmware of the sounder's main or printer processor
// module over a serial line: the window, or headless one command.

#include "common/profile.h"
#include "flashor/app/flashor_options.h"
#include "flashor/app/flashor_session.h"
#include "flashor/shell/flashor_program.h"
#include "platform/host/console_host.h"
#include "platform/qt/qt_host.h"
#include "platform/serial/com_port_names.h"

#include <QApplication>

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

using namespace velmora;

// The QApplication must exist before the host and the program's widgets are built. When --port was
// named, the core is preset from the options before Show, and Start is passed false so it does not
// ask for the port.
int RunWindow(int argc, char** argv, const FlashorOptions& options) {
    QApplication application(argc, argv);
    QtHost host(kFlashorTitle);
    Profile profile(Profile::PathFor(kFlashorTitle));
    FlashorProgram program(host, profile);
    const bool named = !options.port.empty();
    if (named) {
        FlashorCore& core = program.Core();
        core.SetPortPath(SerialDevicePath(options.port));
        // The module and auto-detect are applied only when they were given on the command line;
        // otherwise the core keeps its current values.
        if (options.moduleNamed) core.SetModule(options.module);
        // This can only switch auto-detect on; without --autodetect the current choice stays as it
        // is.
        if (options.search) core.SetAutoDetect(true);
    }
    program.Show();
    // Cancel in the port selection ends the program.
    if (!program.Start(!named)) return 0;
    return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0] is skipped. The views point into argv, which lives for the whole run.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    FlashorOptions options;
    std::string error;
    switch (ParseFlashorOptions(args, options, error)) {
    case FlashorParse::Help: std::fputs(FlashorUsage().c_str(), stdout); return 0;
    case FlashorParse::Version: std::printf("flashor %s\n", VELMORA_VERSION); return 0;
    case FlashorParse::Error:
        std::fprintf(stderr, "flashor: %s\n%s", error.c_str(), FlashorUsage().c_str());
        return 2;
    case FlashorParse::Run: break;
    }
    // A parse error already returned 2; from here on, the exit status comes from the window or
    // from the headless session.
    if (options.window) return RunWindow(argc, argv, options);
    ConsoleHost::Options hostOptions;
    hostOptions.prefix = "flashor: ";
    hostOptions.answerOk = true;
    ConsoleHost host(hostOptions);
    return RunFlashorSession(options, host, stdout, stderr);
}
