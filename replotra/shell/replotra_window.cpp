/*
 * Forwards the window entry declared for main() to the replotra_shell implementation, with
 * unchanged arguments.
 */
#include "replotra/shell/replotra_window.h"

#include "replotra/shell/replotra_program.h"

namespace velmora {

int RunReplotraWindow(int argc, char** argv, const std::string& line) {
    return replotra_shell::RunReplotraWindow(argc, argv, line);
}

}  // namespace velmora
