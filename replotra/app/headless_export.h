#pragma once
// `replotra --headless export`: the echogram of a line as a PNG picture, drawn
// by the same view as the window, and its pings as CSV. Messages go to stderr.
// The PNG needs a QGuiApplication (offscreen platform) to draw text.

#include "replotra/app/command_line.h"

namespace velmora {

// Returns the exit status.
int RunHeadlessExport(const ReplotraOptions& options);

// A bare file name gets "./" before it: the reader splits the path at its last "/".
std::string WithDirectory(const std::string& path);

}  // namespace velmora
