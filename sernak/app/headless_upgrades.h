#pragma once
// Headless Sernak's Upgrades commands: "download FILE.tag", "init-nvm",
// "program-ps", "program-tx", "verify-tx". The main module runs them on
// Sernak's core (link set-up, the exchange, the setup scan after a download);
// the printer module ("--module printer": download and program-ps only) is
// reached at 38400/none/8/1 with the shared firmware exchanges alone, as it
// speaks no setup sentences.

#include "platform/host/host.h"
#include "sernak/app/headless_command.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// True when `words` name an upgrade command: `command` gets it, or `error`
// says what is wrong with it (a missing file, a command the printer module
// does not have).
bool ParseUpgradeWords(std::span<const std::string_view> words, HeadlessCommand& command, std::string& error);

// Exit status: 0 a download whose new firmware answered, or a programming
// exchange run; 1 no link, a refused file, a failed download.
int RunUpgradeSession(const HeadlessCommand& command, Host& host, std::FILE* out, std::FILE* err);

}  // namespace velmora
