/*
 * Builds the file names of a line from its root name, letters, times, channel letters and reel
 * numbers. Each name is assembled with snprintf into a fixed buffer and appended to the root.
 * ChooseLetteredFileName is the only one that looks at the disk, through the `exists` callback.
 */
#include "bathyra/recording/line_file_names.h"

#include <cstdio>

namespace velmora {

std::string LetteredFileName(std::string_view lineRoot, char letter, int hour, int minute, std::string_view extension) {
    char tail[32] = {};
    // The .2 precision pads to two digits: root "001", letter 'a', hour 14, minute 5 and ".vma"
    // give "001a1405.vma".
    std::snprintf(tail, sizeof tail, "%c%.2d%.2d", letter, hour, minute);
    std::string name(lineRoot);
    name += tail;
    name += extension;
    return name;
}

std::optional<std::string> ChooseLetteredFileName(std::string_view lineRoot, std::string_view extension,
                                                  const std::function<HourMinute()>& now,
                                                  const std::function<bool(const std::string& name)>& exists) {
    std::optional<char> letter = kVmbFirstLetter;
    while (letter) {
        // The time is read again at every try, so a search that crosses a minute boundary gets the
        // new minute in its later names.
        const HourMinute time = now();
        std::string name = LetteredFileName(lineRoot, *letter, time.hour, time.minute, extension);
        if (!exists(name)) return name;
        // The search ends when NextVmbLetter gives no further letter, and the caller then reports
        // too many files.
        letter = NextVmbLetter(*letter);
    }
    return std::nullopt;
}

std::string VmaLogFileName(std::string_view lineRoot) {
    std::string name(lineRoot);
    name += kVmaLogSuffix;
    return name;
}

std::string SegYLogFileName(char channelLetter, std::string_view lineRoot) {
    std::string name(1, channelLetter);
    name += lineRoot;
    name += "_sgy.log";
    return name;
}

std::string SegYFileName(char channelLetter, std::string_view lineRoot, std::uint32_t reel) {
    char tail[32] = {};
    // Reel 2 gives "_002.sgy"; a reel of four or more digits is printed in full, as 1234 gives
    // "_1234.sgy".
    std::snprintf(tail, sizeof tail, "_%.3u.sgy", reel);
    std::string name(1, channelLetter);
    name += lineRoot;
    name += tail;
    return name;
}

std::string RecentDepthsFileName(const LocalDateTime& now) {
    char name[64] = {};
    // Every field is zero-padded: day of the year 7 becomes "007" and hour 9 becomes "09".
    std::snprintf(name, sizeof name, "s%4.4u%3.3u_%2.2u%2.2u.dat", static_cast<unsigned>(now.year),
                  static_cast<unsigned>(now.dayOfYear), static_cast<unsigned>(now.hour),
                  static_cast<unsigned>(now.minute));
    return name;
}

}  // namespace velmora
