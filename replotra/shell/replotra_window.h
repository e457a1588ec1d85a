#pragma once
// The window program's entry, for main().

#include <string>

namespace velmora {

// Runs Replotra in its window; `line` (may be empty) is opened at start.
int RunReplotraWindow(int argc, char** argv, const std::string& line);

}  // namespace velmora
