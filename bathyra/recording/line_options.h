#pragma once
// The command-line options of a headless line:
//   --line N  --folder DIR  --formats vmb,vma,sgy  [--compress]  [--ascii-items LIST]
// parsed one at a time by the program's option parser.

#include "bathyra/recording/headless_line.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct LineOptions {
    bool given = false;  // --line was given
    HeadlessLineOptions line;
    bool folderGiven = false;
    bool formatsGiven = false;
    bool compressGiven = false;
    bool asciiItemsGiven = false;
};

enum class LineOptionResult { NotMine, Taken, Bad };

// Whether `name` (without "--") is a line option and, with its value, was
// taken. `hasValue` tells whether the option came with a value; a flag
// (--compress) must not have one. On Bad, `error` says why.
bool IsLineFlag(std::string_view name);
bool IsLineOptionWithValue(std::string_view name);
LineOptionResult TakeLineOption(std::string_view name, std::string_view value, LineOptions& options,
                                std::string* error);
// After all options: --folder, --formats, --compress and --ascii-items need --line,
// and --line needs --formats. Empty when consistent.
std::string CheckLineOptions(const LineOptions& options);

// The option lines for the usage text.
std::string LineOptionsUsage();

}  // namespace velmora
