/*
 * Runs the headless scan, save, load and direct commands on a SernakCore. ConnectHeadless installs
 * the status and progress printers before any connecting, so the link set-up's own texts already
 * reach err. It then either searches the line settings or tests the given ones once and reports
 * the result. RunCoreSession needs the link open, runs one branch and closes the link.
 */
#include "sernak/app/headless_session.h"

#include "platform/serial/com_port_names.h"
#include "sernak/core/sernak_core.h"
#include "sernak/core/setup_file.h"

namespace velmora {

int ConnectHeadless(SernakCore& core, const HeadlessCommand& command, std::FILE* err) {
    core.SetStatusObserver([err](int line, const std::string& text) {
        std::fprintf(err, "status %d: %s\n", line, text.c_str());
    });
    core.SetProgressSink([err](std::string_view text) {
        std::fprintf(err, "%.*s\n", static_cast<int>(text.size()), text.data());
    });
    const std::string path = SerialDevicePath(command.port);
    core.SetPortPath(path);
    core.SetSettings(command.settings);
    int state = kLinkNotEstablished;
    if (command.search) {
        state = core.EstablishLink(true);
    } else {
        state = core.ReconnectPcPort(path, command.settings);
        core.StartupReport(state);
    }
    return state;
}

int RunCoreSession(const HeadlessCommand& command, Host& host, std::FILE* out, std::FILE* err) {
    SernakCore core(host);
    if (ConnectHeadless(core, command, err) != kLinkOpen) return 1;
    if (command.scan) {
        // Each scanned sentence becomes one line: its number in two digits, then its fields, as in
        // "07 name=value name=value".
        for (int number : core.LastScanQueries()) {
            std::fprintf(out, "%02d", number);
            for (const std::string& field : DescribeQuery(number, core.Sounder())) std::fprintf(out, " %s", field.c_str());
            std::fprintf(out, "\n");
        }
        const bool read = core.Status().Line(3) == kScanReadText;
        core.CloseLink();
        return read ? 0 : 1;
    }
    if (!command.saveFile.empty() || !command.loadFile.empty()) {
        CSetupFile file(core);
        bool done = false;
        if (!command.saveFile.empty()) {
            // The file holds the setup as read: every query must have been answered.
            done = core.Status().Line(3) == kScanReadText && file.Save(command.saveFile).ok();
        } else {
            done = file.Load(command.loadFile) == SetupLoadResult::Loaded;
        }
        core.CloseLink();
        return done ? 0 : 1;
    }
    const DirectCommand* direct = FindDirectCommand(command.command);
    if (!direct) return 1;
    // Identification commands only print lines and skip the menu check. Other commands must be
    // enabled in the current menu and succeed only when verified.
    if (direct->kind == DirectKind::Identification) {
        for (const std::string& line : core.IdentificationLines()) std::fprintf(out, "%s\n", line.c_str());
        core.CloseLink();
        return 0;
    }
    if (!MenuEnabled(direct->item, core.Menu())) {
        std::fprintf(err, "sernak: '%s' is not available on this sounder\n", direct->name.c_str());
        core.CloseLink();
        return 1;
    }
    const ChangeOutcome outcome = core.RunDirect(*direct);
    core.CloseLink();
    return outcome == ChangeOutcome::Verified ? 0 : 1;
}

}  // namespace velmora
