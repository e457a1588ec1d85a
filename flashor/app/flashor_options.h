#pragma once
// The command line of headless Flashor.

#include "platform/serial/line_settings.h"
#include "serial/firmware_exchanges.h"

#include <span>
#include <string>
#include <string_view>

namespace velmora {

enum class FlashorAction { Download, InitNvm, ProgramPs, ProgramTx, Version };

struct FlashorOptions {
    std::string port;  // a COM name or a device path
    ProcessorModule module = ProcessorModule::Main;
    LineSettings settings{19200, 8, 0, 0};
    bool search = false;  // the main module's one-pass search when the settings fail ("--autodetect")
    bool window = false;  // no --headless: the window, on --port when named (no selection dialog)
    bool moduleNamed = false;
    FlashorAction action = FlashorAction::Version;
    std::string file;     // the tag file of a download
};

enum class FlashorParse { Run, Help, Version, Error };

FlashorParse ParseFlashorOptions(std::span<const std::string_view> args, FlashorOptions& options, std::string& error);
std::string FlashorUsage();

}  // namespace velmora
