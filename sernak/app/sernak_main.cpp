// sernak: the window (Sernak's program), or headless: the scan, a command
// without a dialog, one query or one set-and-read-back of the sounder's COM3
// sentence protocol, for support work, scripts and tests.

#include "common/profile.h"
#include "platform/host/console_host.h"
#include "platform/serial/com_port_names.h"
#include "platform/serial/serial_port.h"
#include "sernak/app/headless_command.h"
#include "sernak/app/headless_session.h"
#include "sernak/app/headless_upgrades.h"
#include "sernak/shell/sernak_host.h"
#include "sernak/shell/sernak_program.h"
#include "serial/link_search.h"
#include "serial/sentence_catalogue.h"
#include "serial/serial_sounder.h"
#include "serial/status_lines.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace velmora;

constexpr char kProgram[] = "sernak";

// Prints the text after the program's name and gives exit status 1.
int Fail(const char* text) {
    std::fprintf(stderr, "%s: %s\n", kProgram, text);
    return 1;
}

// Any failure other than a refusal, a lost link or a malformed reply reads as no reply.
const char* FailureText(QueryFailure failure) {
    switch (failure) {
    case QueryFailure::Refused: return "the sounder refused: Unable to modify parameter(s).";
    case QueryFailure::LinkLost: return "the serial link was lost";
    case QueryFailure::Malformed: return "the sounder's reply could not be read";
    default: return "no reply from the sounder";
    }
}

// Upgrade commands are dispatched first, then scan, command, save and load go to the core session.
// Only query and set use the port and sounder directly here, with the given settings and no
// search.
int Run(const HeadlessCommand& command) {
    ConsoleHost::Options hostOptions;
    hostOptions.prefix = std::string(kProgram) + ": ";
    // A command named on the command line is its own confirmation.
    hostOptions.answerOk = true;
    ConsoleHost host(hostOptions);
    if (!command.upgrade.empty()) return RunUpgradeSession(command, host, stdout, stderr);
    if (command.scan || !command.command.empty() || !command.saveFile.empty() || !command.loadFile.empty()) return RunCoreSession(command, host, stdout, stderr);
    SerialPort port;
    std::string error;
    if (!port.Open(SerialDevicePath(command.port), error)) return Fail(error.c_str());
    if (!port.Apply(command.settings)) {
        return Fail(("cannot apply " + DescribeLineSettings(command.settings) + " to " + port.Path()).c_str());
    }
    StatusLines status;
    CSerialSounder sounder(port, host, status);
    if (command.query) {
        if (!sounder.Query(command.sentence)) return Fail(FailureText(sounder.LastFailure()));
        for (const auto& line : DescribeQuery(command.sentence, sounder)) std::printf("%s\n", line.c_str());
        return 0;
    }
    // Only catalogue sentences have fields to fill; other set sentences go out without the desired
    // setup being changed here.
    if (FindSentence(command.sentence)) {
        if (!FillSetFields(command.sentence, command.fields, sounder.Desired(), error)) return Fail(error.c_str());
    }
    if (!sounder.Set(command.sentence)) return Fail(port.LinkLost() ? "the serial link was lost" : "the sentence could not be written");
    // Sentence 39 ends after the write, with no read back.
    if (command.sentence == 39) return 0;
    if (command.sentence == 19) {
        // COM3 now runs at the new settings: follow it once the sentence has left.
        const SounderSetup& d = sounder.Desired();
        // The new port settings are derived from the baud, parity and data format just sent in
        // sentence 19.
        const LineSettings moved = Com3LineSettings(d.Com3Baud, d.Com3Parity, d.Com3DataFormat);
        if (!port.ChangeSettingsAfterOutput(moved)) return Fail("cannot follow COM3 to its new settings");
    }
    if (!sounder.Query(command.sentence)) return Fail(FailureText(sounder.LastFailure()));
    for (const auto& line : DescribeQuery(command.sentence, sounder)) std::printf("%s\n", line.c_str());
    // Sentence 38 is printed but not compared; every other sentence's read back must match what
    // was sent.
    if (command.sentence != 38 && !ReadBackMatches(command.sentence, sounder.Desired(), sounder.Current())) {
        return Fail("the sounder holds other values than were sent");
    }
    return 0;
}

}  // namespace

// Exit status 2 is kept for usage errors. Help and version exit 0 without opening any port.
int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    HeadlessCommand command;
    std::string error;
    switch (ParseHeadlessCommand(args, command, error)) {
    case CommandLineOutcome::Help:
        std::fputs(HeadlessUsage().c_str(), stdout);
        return 0;
    case CommandLineOutcome::Version:
        std::printf("%s %s\n", kProgram, VELMORA_VERSION);
        return 0;
    case CommandLineOutcome::Error:
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram, error.c_str(), kProgram);
        return 2;
    case CommandLineOutcome::Run: break;
    }
    // The window gets the port's device path, or an empty path and a true second argument when no
    // --port was given.
    if (command.window) {
        QApplication application(argc, argv);
        SernakHost host;
        Profile profile(Profile::PathFor("Sernak"));
        SernakProgram program(host, profile);
        program.Frame().show();
        program.Start(command.port.empty() ? std::string() : SerialDevicePath(command.port), command.port.empty());
        return application.exec();
    }
    return Run(command);
}
