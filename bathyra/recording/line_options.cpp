/*
 * Parses the headless-line command-line options into a LineOptions, one name and value at a time,
 * then checks the combination and builds the usage lines. The caller uses IsLineFlag and
 * IsLineOptionWithValue to decide whether a value must follow. It then hands each pair to
 * TakeLineOption. Each option records both its value and a flag saying it was seen, so
 * CheckLineOptions must run only after the last option.
 */
#include "bathyra/recording/line_options.h"

#include "bathyra/recording/line_file_settings.h"

#include <charconv>

namespace velmora {

bool IsLineFlag(std::string_view name) { return name == "compress"; }

bool IsLineOptionWithValue(std::string_view name) {
    return name == "line" || name == "folder" || name == "formats" || name == "ascii-items";
}

LineOptionResult TakeLineOption(std::string_view name, std::string_view value, LineOptions& options,
                                std::string* error) {
    // Builds the message from the option name and its raw value, but only when the caller passed
    // an error string. It always returns Bad, so every failing branch can return it directly.
    const auto bad = [&](const std::string& why) {
        if (error) *error = "invalid value '" + std::string(value) + "' for --" + std::string(name) + " (" + why + ")";
        return LineOptionResult::Bad;
    };
    if (name == "line") {
        int number = 0;
        // from_chars rejects leading spaces and a plus sign. The end check rejects trailing text,
        // so "12a" is Bad although 12 was parsed. The allowed range itself is left to
        // IsValidLineNumber.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (value.empty() || ec != std::errc() || end != value.data() + value.size() || !IsValidLineNumber(number)) {
            return bad("a line number from 1 to 999");
        }
        // The option is stored only after its value passed every check, so a Bad option leaves the
        // options unchanged.
        options.given = true;
        options.line.lineNumber = number;
        return LineOptionResult::Taken;
    }
    if (name == "folder") {
        if (value.empty()) return bad("a folder");
        options.folderGiven = true;
        options.line.folder = std::string(value);
        return LineOptionResult::Taken;
    }
    if (name == "formats") {
        std::string why;
        const auto formats = ParseLineFormats(value, &why);
        // The parser's own reason ends up inside the parentheses of the message.
        if (!formats) return bad(why);
        options.formatsGiven = true;
        options.line.formats = *formats;
        return LineOptionResult::Taken;
    }
    // Any value is ignored here; whether a flag may carry one is left to the caller, through
    // IsLineFlag.
    if (name == "compress") {
        options.compressGiven = true;
        options.line.compress = true;
        return LineOptionResult::Taken;
    }
    if (name == "ascii-items") {
        std::string why;
        const auto items = ParseAsciiItemList(value, &why);
        if (!items) return bad(why);
        options.asciiItemsGiven = true;
        options.line.asciiItems = *items;
        return LineOptionResult::Taken;
    }
    // Names not handled here are left for the program's other option handlers.
    return LineOptionResult::NotMine;
}

std::string CheckLineOptions(const LineOptions& options) {
    // Without --line, each companion option is an error, and only the first one found, in this
    // order, is reported. With --line, only --formats is required; the other options fall back to
    // the defaults given in the usage text.
    if (!options.given) {
        if (options.folderGiven) return "--folder needs --line";
        if (options.formatsGiven) return "--formats needs --line";
        if (options.compressGiven) return "--compress needs --line";
        if (options.asciiItemsGiven) return "--ascii-items needs --line";
        return {};
    }
    if (!options.formatsGiven) return "--line needs --formats";
    return {};
}

std::string LineOptionsUsage() {
    std::string names;
    std::string row;
    // The trailing blank makes every name, including the last, end at a space, so find inside the
    // loop stops at that name's end.
    const std::string all = AsciiItemNames() + " ";
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t space = all.find(' ', at);
        const std::string name = all.substr(at, space - at);
        // Names are packed greedily into rows of at most 56 characters, each row indented 22
        // columns. For example, a 50-character row and a 6-character name make 57, so the row is
        // flushed first. A single name longer than 56 still gets a row of its own.
        if (!row.empty() && row.size() + 1 + name.size() > 56) {
            names += "                      " + row + "\n";
            row.clear();
        }
        row += (row.empty() ? "" : " ") + name;
        at = space + 1;
    }
    // Flushes the last, partly filled row.
    if (!row.empty()) names += "                      " + row + "\n";
    return "  --line N            record line N (1 to 999) from when the sounder is found to the end\n"
           "  --folder DIR        where the line's files go (made when missing; default: the current folder)\n"
           "  --formats LIST      line-file formats, comma-separated: vmb, vma, sgy\n"
           "  --compress          Huffman-coded VMB records\n"
           "  --ascii-items LIST  the VMA depth-string items, comma-separated (default: the profile's\n"
           "                      \"Depth Format\" section); preamble=TEXT sets the preamble. Items:\n" +
           names;
}

}  // namespace velmora
