#pragma once
// One headless Flashor run on the core: connect (fixed settings for the
// printer module, the given ones and optionally the search for the main
// module), handshake, one command; status lines and the download's progress
// are printed as they change.

#include "flashor/app/flashor_options.h"
#include "platform/host/host.h"

#include <cstdio>

namespace velmora {

// The exit status: 0 success, 1 failure.
int RunFlashorSession(const FlashorOptions& options, Host& host, std::FILE* out, std::FILE* err);

}  // namespace velmora
