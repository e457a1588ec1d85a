#include "sernak/app/headless_upgrades.h"

#include "platform/serial/com_port_names.h"
#include "platform/serial/serial_port.h"
#include "sernak/app/headless_session.h"
#include "sernak/core/sernak_core.h"
#include "serial/firmware_exchanges.h"
#include "serial/progress_line.h"
#include "serial/sentence_transport.h"
#include "serial/status_lines.h"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

constexpr std::array<std::string_view, 4> kProgrammingWords = {"init-nvm", "program-ps", "program-tx", "verify-tx"};

// Only non-empty lines are printed, so an exchange that leaves both lines blank prints nothing.
void PrintLines12(const StatusLines& status, std::FILE* out) {
    for (int line = 1; line <= 2; ++line) {
        if (!status.Line(line).empty()) std::fprintf(out, "%s\n", status.Line(line).c_str());
    }
}

// The printer module: no setup sentences, fixed settings, the prompt as its
// answer.
int RunPrinter(const HeadlessCommand& command, Host& host, std::FILE* out, std::FILE* err) {
    SerialPort port;
    std::string error;
    if (!port.Open(SerialDevicePath(command.port), error)) {
        std::fprintf(err, "sernak: %s\n", error.c_str());
        return 1;
    }
    StatusLines status;
    SentenceTransport transport(port, host);
    FirmwareExchanges exchanges(transport, port, status);
    // The printer module is only tried at 38400 baud with 8 data bits, no parity and 1 stop bit.
    // It must answer the prompt probe before anything is sent.
    if (!port.Apply({38400, 8, 0, 0}) || !transport.ProbePrompt()) {
        std::fprintf(err, "sernak: the printer processor module does not answer at 38400, none, 8 data, 1 stop\n");
        return 1;
    }
    // program-ps exits 0 once the exchange has run, whatever its status lines say; only a download
    // can fail after the probe.
    if (command.upgrade == "program-ps") {
        exchanges.ProgramPs(ProcessorModule::Printer);
        PrintLines12(status, out);
        return 0;
    }
    ProgressLine progress(err);
    DownloadControl control;
    control.progress = [&progress](std::uint64_t sent, std::uint64_t length) { progress.Show(sent, length); };
    const DownloadResult result = exchanges.DownloadTagFile(ProcessorModule::Printer, command.tagFile, control);
    PrintLines12(status, out);
    return result.ok ? 0 : 1;
}

}  // namespace

// Returns false only when the first word is not an upgrade word, leaving the other command forms
// to the caller. Once it is one, the result is true, with error set for a wrong argument count or
// for a main-module command given with --module printer. For example "init-nvm x" gives "init-nvm
// takes no argument".
bool ParseUpgradeWords(std::span<const std::string_view> words, HeadlessCommand& command, std::string& error) {
    if (words.empty()) return false;
    const std::string_view first = words[0];
    const bool programming =
        std::find(kProgrammingWords.begin(), kProgrammingWords.end(), first) != kProgrammingWords.end();
    if (first != "download" && !programming) return false;
    command.upgrade = std::string(first);
    if (first == "download") {
        if (words.size() != 2) {
            error = "download needs one tag file";
            return true;
        }
        command.tagFile = std::string(words[1]);
    } else if (words.size() != 1) {
        error = std::string(first) + " takes no argument";
        return true;
    }
    if (command.printer && first != "download" && first != "program-ps") {
        error = std::string(first) + " is for the main processor module only";
    }
    return true;
}

int RunUpgradeSession(const HeadlessCommand& command, Host& host, std::FILE* out, std::FILE* err) {
    if (command.printer) return RunPrinter(command, host, out, err);
    SernakCore core(host);
    if (ConnectHeadless(core, command, err) != kLinkOpen) return 1;
    const std::string& what = command.upgrade;
    // Each word maps to its menu item. verify-tx is the one left when none of the others match,
    // and the parser's word list admits no other word.
    const MenuItem item = what == "download"     ? MenuItem::DownloadTag
                          : what == "init-nvm"   ? MenuItem::InitializeNvm
                          : what == "program-ps" ? MenuItem::ProgramPs
                          : what == "program-tx" ? MenuItem::ProgramTx
                                                 : MenuItem::VerifyTx;
    if (!MenuEnabled(item, core.Menu())) {
        std::fprintf(err, "sernak: '%s' is not available now\n", what.c_str());
        core.CloseLink();
        return 1;
    }
    // Only the download can set a failing status; the programming exchanges report through the
    // status lines and exit 0.
    int status = 0;
    if (item == MenuItem::DownloadTag) {
        ProgressLine progress(err);
        status = core.DownloadTag(command.tagFile, nullptr,
                                  [&progress](std::uint64_t sent, std::uint64_t length) { progress.Show(sent, length); })
                     ? 0
                     : 1;
    } else if (item == MenuItem::InitializeNvm) {
        core.InitNvm();
    } else if (item == MenuItem::ProgramPs) {
        core.ProgramPs();
    } else if (item == MenuItem::ProgramTx) {
        core.ProgramTx();
    } else {
        core.VerifyTx();
    }
    PrintLines12(core.Status(), out);
    core.CloseLink();
    return status;
}

}  // namespace velmora
