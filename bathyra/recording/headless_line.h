#pragma once
// A line recorded without the window: `bathyra --headless --line N --folder DIR
// --formats vmb,vma,sgy [--compress] [--ascii-items LIST]` starts the line once
// the sounder is found (the options stand in for the Line File Setup dialog)
// and ends it at shutdown.

#include "common/depth_string_items.h"
#include "bathyra/recording/line_file_writers.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct LineFormats {
    bool binary = false;  // "vmb"
    bool ascii = false;   // "vma"
    bool segY = false;    // "sgy"
};

// "vmb,vma,sgy" in any order and any subset (at least one); none when a name
// is unknown or the list is empty, with `error` saying why.
std::optional<LineFormats> ParseLineFormats(std::string_view list, std::string* error);

struct HeadlessLineOptions {
    int lineNumber = 0;   // 1 to 999
    std::string folder;   // made when missing
    LineFormats formats;
    bool compress = false;
    std::optional<DepthStringItems> asciiItems;  // none: the profile's "Depth Format" section
};

// Starts the line with these choices in place of the dialog's. The folder is
// made first when it does not exist. True when the line is being recorded.
bool StartHeadlessLine(LineFileWriters& writers, const HeadlessLineOptions& options, CarrierSupport carriers);

}  // namespace velmora
