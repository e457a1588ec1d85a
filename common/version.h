#pragma once
// The release version of the Velmora 740 PC software: every program's
// --version and the Debian package carry it. It comes from the project's
// version in the top CMakeLists.txt, set on version.cpp alone so that a new
// version recompiles one file.

#include <string>
#include <string_view>

namespace velmora {

// "2.01".
std::string_view VelmoraVersion();
// The first line of a program's --version: "NAME VERSION\n".
std::string VersionLine(std::string_view program);

}  // namespace velmora
