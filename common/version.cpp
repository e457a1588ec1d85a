/*
 * Returns the build's version text and formats the "NAME VERSION" line that --version prints.
 */
#include "common/version.h"

namespace velmora {

std::string_view VelmoraVersion() { return VELMORA_VERSION; }

std::string VersionLine(std::string_view program) {
    std::string line(program);
    line += ' ';
    line += VelmoraVersion();
    line += '\n';
    return line;
}

}  // namespace velmora
