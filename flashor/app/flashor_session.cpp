/*
 * Runs one headless command on a FlashorCore built for this call. The core is set from the
 * options, its status lines are printed to err and download progress goes through a ProgressLine
 * on err. The order is fixed: check the device, establish the link (which includes the handshake),
 * then dispatch on the action. Results go to out; every failure returns 1.
 */
#include "flashor/app/flashor_session.h"

#include "flashor/core/flashor_core.h"
#include "platform/serial/com_port_names.h"
#include "serial/progress_line.h"

namespace velmora {

int RunFlashorSession(const FlashorOptions& options, Host& host, std::FILE* out, std::FILE* err) {
    FlashorCore core(host);
    core.SetModule(options.module);
    core.SetAutoDetect(options.search);
    core.SetSettings(options.settings);
    core.SetPortPath(SerialDevicePath(options.port));
    // The line number is ignored, and empty texts (cleared lines) are not printed.
    core.SetStatusObserver([err](int, const std::string& text) {
        if (!text.empty()) std::fprintf(err, "flashor: %s\n", text.c_str());
    });
    ProgressLine progress(err);
    core.SetDownloadProgress([&progress](std::uint64_t sent, std::uint64_t length) { progress.Show(sent, length); });
    // Checked before connecting, so a missing or non-character device gets its own message with
    // the path.
    if (!FlashorCore::PortAvailable(core.PortPath())) {
        std::fprintf(err, "flashor: %s (%s)\n", kFlashorPortNotAvailableText, core.PortPath().c_str());
        return 1;
    }
    // Any link state other than 0 (-1 no link, -2 aborted) ends the run; EstablishLink has already
    // reported it.
    if (core.EstablishLink() != 0) return 1;
    switch (options.action) {
    case FlashorAction::Version:
        // Without a successful identification there is nothing to print.
        if (!core.Menu().firmwareIdentified) return 1;
        std::fprintf(out, "%s\n", core.Link().CompanyLine().c_str());
        for (const auto& line : core.IdentificationLines()) {
            if (!line.empty()) std::fprintf(out, "%s\n", line.c_str());
        }
        return 0;
    case FlashorAction::Download:
        if (core.DownloadTag(options.file)) return 0;
        // A pulled cable ends the download like any other failure; say which it was.
        if (core.Port().LinkLost()) std::fprintf(err, "flashor: the serial link was lost\n");
        return 1;
    case FlashorAction::InitNvm:
    case FlashorAction::ProgramPs:
    case FlashorAction::ProgramTx: {
        const FlashorMenuItem item = options.action == FlashorAction::InitNvm   ? FlashorMenuItem::InitializeNvm
                                     : options.action == FlashorAction::ProgramPs ? FlashorMenuItem::ProgramPs
                                                                                  : FlashorMenuItem::ProgramTx;
        // Enabled evaluates the core's menu state for this command; a refusal is reported as a
        // failed identification and nothing is sent.
        if (!core.Enabled(item)) {
            std::fprintf(err, "flashor: the module did not identify itself; nothing was programmed\n");
            return 1;
        }
        if (item == FlashorMenuItem::InitializeNvm) core.InitNvm();
        else if (item == FlashorMenuItem::ProgramPs) core.ProgramPs();
        else core.ProgramTx();
        for (int line = 1; line <= 2; ++line) {
            if (!core.Status().Line(line).empty()) std::fprintf(out, "%s\n", core.Status().Line(line).c_str());
        }
        return 0;
    }
    }
    // Reached only for an action value outside the enumerators handled above.
    return 1;
}

}  // namespace velmora
