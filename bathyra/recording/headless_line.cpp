/*
 * Turns command-line choices into a started line. ParseLineFormats reads the comma-separated
 * format list, and StartHeadlessLine makes the folder. It then hands LineFileWriters::StartLine a
 * function that fills the settings in place of the setup dialog.
 */
#include "bathyra/recording/headless_line.h"

#include <filesystem>

namespace velmora {

std::optional<LineFormats> ParseLineFormats(std::string_view list, std::string* error) {
    LineFormats formats;
    bool any = false;
    // Each pass takes the text up to the next comma; the names are case-sensitive and a repeated
    // name is accepted, while an empty name between commas is reported as unknown.
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (name == "vmb") {
            formats.binary = true;
        } else if (name == "vma") {
            formats.ascii = true;
        } else if (name == "sgy") {
            formats.segY = true;
        } else {
            if (error) *error = "unknown line-file format '" + std::string(name) + "' (use vmb, vma, sgy)";
            return std::nullopt;
        }
        any = true;
    }
    if (!any) {
        if (error) *error = "no line-file format given (use vmb, vma, sgy)";
        return std::nullopt;
    }
    return formats;
}

bool StartHeadlessLine(LineFileWriters& writers, const HeadlessLineOptions& options, CarrierSupport carriers) {
    std::error_code ec;
    // Creation errors land in `ec` and are ignored here; a folder that still cannot be used fails
    // later, when the files are created.
    if (!options.folder.empty()) std::filesystem::create_directories(options.folder, ec);
    CFileSubs& files = writers.FileSubs();
    if (options.asciiItems) files.SetDepthStringItems(*options.asciiItems);
    return writers.StartLine(
        [&] {
            LineFileSettings& settings = files.Settings();
            settings.binary = options.formats.binary;
            settings.ascii = options.formats.ascii;
            settings.segY = options.formats.segY;
            settings.compress = options.compress;
            settings.folder = FolderWithSlash(options.folder);
            // The settings are filled before the number is checked, and StartLine goes no further,
            // creating no file, when this returns false.
            SetLineNumber(settings, options.lineNumber);
            return IsValidLineNumber(options.lineNumber);
        },
        carriers);
}

}  // namespace velmora
