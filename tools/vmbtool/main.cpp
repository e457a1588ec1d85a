// vmbtool: looks into the binary line files of a recorded line (see --help).

#include "tools/vmbtool/commands.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return velmora::vmbtool::RunTool(args, {});
}
