#pragma once
// The options of the `replotra` program, parsed by a pure function.
//
//   replotra [LINE.vmb]
//   replotra --headless export LINE.vmb [--png FILE] [--csv FILE]
//            [--from N] [--count K] [--size WxH]
//   replotra --headless send LINE.vmb --recorder SPEC   (replotra/app/headless_send.h)

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr int kExportDefaultWidth = 1024;
inline constexpr int kExportDefaultHeight = 600;
inline constexpr int kExportMaxSide = 16384;

// GNU exit statuses: 0 success, 1 failure, 2 wrong usage.
inline constexpr int kReplotraExitOk = 0;
inline constexpr int kReplotraExitFailure = 1;
inline constexpr int kReplotraExitUsage = 2;

struct ReplotraOptions {
    bool headless = false;
    std::string line;  // the VMB file to open (window: optional)
    std::string png;
    std::string csv;
    int from = -1;     // -1: the first ping of the picked file (PNG) or of the line (CSV)
    int count = -1;    // -1: the picture's width (PNG) or to the end (CSV)
    int width = kExportDefaultWidth;
    int height = kExportDefaultHeight;
};

enum class ReplotraAction { Run, Help, Version, Error };

struct ParsedReplotraCommandLine {
    ReplotraAction action = ReplotraAction::Run;
    ReplotraOptions options;
    std::string error;
};

// `args` excludes the program name. --name=value or --name value; "--" ends the options.
ParsedReplotraCommandLine ParseReplotraCommandLine(std::span<const std::string_view> args);
std::string ReplotraUsage();
std::string ReplotraVersionText();

}  // namespace velmora
