#pragma once
// The fixed texts the line-file writers show, exactly as the operator sees them.

#include <cstddef>
#include <string_view>

namespace velmora::recording_message {

// Binary (VMB) line files.
inline constexpr std::string_view kLineLogExists = "Error: A file record has already been made for this line number.";
inline constexpr std::string_view kBinaryLogOpenFailed = "Error opening binary file log!";
inline constexpr std::string_view kBinaryFileOpenFailed = "Error opening binary file!";
inline constexpr std::string_view kLogWriteFailed = "Error: Unable to write data to log file";
inline constexpr std::string_view kBinaryDiskFull = "ERROR:Disk is full!\n Terminating binary file recording!";
inline constexpr std::string_view kTooManyFiles =
    "Error: exceed the maximum number of files allowed with that line number and time code";
inline constexpr std::string_view kAborting = "ABORTING FILE RECORDING!";

// ASCII (VMA) line files.
inline constexpr std::string_view kAsciiLogOpenFailed = "Error opening ascii file log!";
inline constexpr std::string_view kAsciiFileOpenFailed = "Error opening ascii file!";
inline constexpr std::string_view kAsciiDiskFull = "ERROR: Disk is full!\nTerminating Ascii data recording";

// SEG-Y files.
inline constexpr std::string_view kSegYLogExists =
    "Error: A Seg-Y file record has already been made with this line number.";
inline constexpr std::string_view kSegYLogOpenFailed = "Error opening SegY file log!";
inline constexpr std::string_view kSegYReelExists =
    "A Seg-Y file record has already been made with this line and reel number combination!";
inline constexpr std::string_view kSegYFileOpenFailed = "Error opening SegY file!";
inline constexpr std::string_view kSegYDiskFull = "Error: Disk is full!\nTerminating SegY file recording!";
// A reel number whose file name would not fit a 13-byte log entry with its
// terminating zero (reel 1000 on): the channel's recording ends.
inline constexpr std::string_view kSegYTooManyReels =
    "Error: exceed the maximum number of Seg-Y files allowed with that line number.\n"
    "Terminating SegY file recording!";

// A line-file folder longer than the 256 characters a line's paths are made
// from: the line is refused rather than recorded under a cut, wrong path.
inline constexpr std::size_t kLineFileFolderMax = 256;
inline constexpr std::string_view kLineFileFolderTooLong =
    "The line-file folder is longer than 256 characters.\n"
    "Choose a shorter folder in Line File Setup.";

// Recent-depths files.
inline constexpr std::string_view kRecentDepthsStillOpen = "m_RecentDepthsFile.m_hFile != hFileNull";
inline constexpr std::string_view kRecentDepthsOpenFailed = "Error opening recent depths file";

}  // namespace velmora::recording_message
