#pragma once
// `replotra --headless print LINE.vmb --pdf FILE [--records FROM-TO |
// --fixes FROM-TO] [--stretch N] [--mode hf|lf|overlayed|stacked] [--colour]`:
// the pages File Print gives, written to a PDF file by the program's own PDF
// device (A4, 300 dots per inch, no margins) without a window. Progress ("page N of M") and messages go to
// stderr. The contrast, grid text and event annotation come from the profile;
// the display mode and colour mode too unless given.

#include "replotra/core/pdf_paint_engine.h"
#include "replotra/core/print_layout.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr int kPdfResolution = 300;

struct PrintCommandOptions {
    std::string line;
    std::string pdf;
    int range = print_range::kAll;
    std::uint16_t from = 0;
    std::uint16_t to = 0;
    int stretch = 1;
    std::optional<int> displayMode;
    bool colour = false;
};

struct ParsedPrintCommand {
    bool ok = false;
    PrintCommandOptions options;
    std::string error;
};

// The PDF file at `path`: A4 portrait, 300 dots per inch, no margins.
PdfDocumentSpec HeadlessPdfSpec(const std::string& path, std::string_view lineNumber);

// True when the arguments (program name excluded) ask for `--headless print`.
bool IsHeadlessPrint(std::span<const std::string_view> args);
ParsedPrintCommand ParsePrintCommand(std::span<const std::string_view> args);
// Parses, prints and returns the exit status (0 printed, 1 failure, 2 wrong usage).
int RunHeadlessPrint(int argc, char** argv, std::span<const std::string_view> args);

}  // namespace velmora
