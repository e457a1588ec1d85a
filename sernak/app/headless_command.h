#pragma once
// The command line of the headless Sernak client and the texts it prints.

#include "platform/serial/line_settings.h"
#include "serial/serial_sounder.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct HeadlessCommand {
    std::string port;  // a COM name or a device path
    LineSettings settings{19200, 8, 0, 0};
    bool query = false;  // query NN; otherwise set "NN,fields" (or scan / command)
    bool scan = false;   // scan: the whole setup
    std::string command; // command NAME: a menu command without a dialog
    std::string saveFile; // save FILE: the setup as read, into a setup file
    std::string loadFile; // load FILE: a setup file sent and read back
    bool search = false; // --search: search the line settings when the given ones fail
    bool window = false; // no --headless: open the window
    // download FILE.tag, init-nvm, program-ps, program-tx, verify-tx: the
    // Upgrades menu's commands (sernak/app/headless_upgrades.h)
    std::string upgrade;
    std::string tagFile;
    bool printer = false; // --module printer: the printer processor module (download, program-ps)
    int sentence = -1;
    std::string fields;  // after "NN," for a set
};

enum class CommandLineOutcome { Run, Help, Version, Error };

CommandLineOutcome ParseHeadlessCommand(std::span<const std::string_view> args, HeadlessCommand& command,
                                        std::string& error);
std::string HeadlessUsage();

// Puts the comma-separated fields of a set command into `setup` in the
// sentence's reply order (a text field takes the rest of the line). False
// with `error` when a field is missing, extra or not a number.
bool FillSetFields(int sentence, std::string_view fields, SounderSetup& setup, std::string& error);

// Whether the sounder holds what was sent: numbers equal, texts equal up to
// what the sentence carries, trailing blanks aside (a sounder may pad them).
bool ReadBackMatches(int sentence, const SounderSetup& sent, const SounderSetup& read);

// "name=value" lines of what the last query of `sentence` read.
std::vector<std::string> DescribeQuery(int sentence, CSerialSounder& sounder);

}  // namespace velmora
