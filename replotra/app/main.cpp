// replotra: the replay program, in its window or (--headless export) on the
// command line.

#include "replotra/app/command_line.h"
#include "replotra/app/headless_export.h"
#include "replotra/app/headless_print.h"
#include "replotra/app/headless_send.h"
#include "replotra/shell/replotra_window.h"

#include <QGuiApplication>

#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    using namespace velmora;
    // The arguments without the program name, as views into argv, which lives for the whole run.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // Send and print are checked before ParseReplotraCommandLine, which handles only the window
    // and export forms; each returns its own status.
    if (IsHeadlessSend(args)) {
        return RunHeadlessSend(args);
    }
    if (IsHeadlessPrint(args)) {
        return RunHeadlessPrint(argc, argv, args);
    }
    const ParsedReplotraCommandLine parsed = ParseReplotraCommandLine(args);
    switch (parsed.action) {
        case ReplotraAction::Help: std::fputs(ReplotraUsage().c_str(), stdout); return kReplotraExitOk;
        case ReplotraAction::Version: std::fputs(ReplotraVersionText().c_str(), stdout); return kReplotraExitOk;
        case ReplotraAction::Error:
            std::fprintf(stderr, "replotra: %s\nTry 'replotra --help' for more information.\n", parsed.error.c_str());
            return kReplotraExitUsage;
        case ReplotraAction::Run: break;
    }
    // Without --headless, the window opens, with the line if one was given.
    if (!parsed.options.headless) {
        return RunReplotraWindow(argc, argv, parsed.options.line);
    }
    // Drawing text needs a GUI application; a headless export never needs a display.
    std::optional<QGuiApplication> drawing;
    // The Qt application is created only when a PNG is wanted, so a CSV-only export runs without
    // one. The optional keeps it alive until main returns, after the export has drawn.
    if (!parsed.options.png.empty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        drawing.emplace(argc, argv);
    }
    return RunHeadlessExport(parsed.options);
}
