#pragma once
// Names of the files a line makes, besides the VMB names of common/vmb_format.h:
// VMA files and their log, SEG-Y files and their logs, recent-depths files.

#include "common/vmb_format.h"
#include "platform/host/host.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::string_view kVmaExtension = ".vma";
inline constexpr std::string_view kVmaLogSuffix = "_vma.log";
// The longest name a 13-byte log entry holds with its terminating zero.
inline constexpr std::size_t kMaxLoggedNameLength = kVmbLogEntrySize - 1;

// "%s%c%0.2d%0.2d" + extension: root, letter, hour, minute; e.g. "001a1432.vma".
std::string LetteredFileName(std::string_view lineRoot, char letter, int hour, int minute, std::string_view extension);
// The first free name, letter "_" then "a" to "z", each try with the time `now`
// gives then; none past "z" (27 files per root and minute).
std::optional<std::string> ChooseLetteredFileName(std::string_view lineRoot, std::string_view extension,
                                                  const std::function<HourMinute()>& now,
                                                  const std::function<bool(const std::string& name)>& exists);

// root + "_vma.log".
std::string VmaLogFileName(std::string_view lineRoot);
// "%c%s_sgy.log": channel letter and root, e.g. "L001_sgy.log".
std::string SegYLogFileName(char channelLetter, std::string_view lineRoot);
// "%c%s_%0.3d.sgy": channel letter, root and reel number, e.g. "L001_002.sgy".
std::string SegYFileName(char channelLetter, std::string_view lineRoot, std::uint32_t reel);
// "s%4.4u%3.3u_%2.2u%2.2u.dat": year, day of the year, hour, minute, e.g. "s2001032_1405.dat".
std::string RecentDepthsFileName(const LocalDateTime& now);

}  // namespace velmora
