#pragma once
// The headless runs on Sernak's core: the link set-up (one test of the given
// settings, or the search), then the whole-setup scan or one command without
// a dialog. The six status lines and the Connection Status texts go to `err`
// as they change.

#include "platform/host/host.h"
#include "sernak/app/headless_command.h"

#include <cstdio>

namespace velmora {

class SernakCore;

// Prints the status lines and the Connection Status texts to `err` as they
// change, then sets up the link: one test of the given settings, or the
// search with --search. The link state.
int ConnectHeadless(SernakCore& core, const HeadlessCommand& command, std::FILE* err);

// Exit status: 0 the scan read everything / the command's success text; 1 otherwise.
int RunCoreSession(const HeadlessCommand& command, Host& host, std::FILE* out, std::FILE* err);

}  // namespace velmora
