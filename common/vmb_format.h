#pragma once
// The VMB binary line-file format: the 32-byte header text, the 32-byte index
// entries, the 13-byte entries of the line's log file, and the names of the
// files. The recorder writes through these and the data-set reader reads
// through them, so both sides share one description (docs/vmb-format.md).
//
// A VMB file: header (32 bytes) | index (512 entries of 32 bytes) | records.
// The records are the ping records as received, or one Huffman-coded block each.

#include "common/ping_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::size_t kVmbHeaderSize = 32;
inline constexpr std::size_t kVmbIndexEntrySize = 32;
inline constexpr std::size_t kVmbIndexEntries = 512;
inline constexpr std::size_t kVmbIndexSize = kVmbIndexEntrySize * kVmbIndexEntries;  // 16384
inline constexpr std::uint32_t kVmbIndexOffset = kVmbHeaderSize;                   // 32
inline constexpr std::uint32_t kVmbFirstRecordOffset = kVmbHeaderSize + kVmbIndexSize;  // 16416
inline constexpr std::size_t kVmbLogEntrySize = 13;

// The program version written into every header.
inline constexpr double kVmbVersion = 2.01;
inline constexpr std::string_view kVmbMagic = "VMB";
inline constexpr std::string_view kVmbHuffmanWord = "Huffman";
inline constexpr std::string_view kVmbLogSuffix = "_vmb.log";
inline constexpr std::string_view kVmbExtension = ".vmb";

// ---------------------------------------------------------------- header

using VmbHeader = std::array<std::uint8_t, kVmbHeaderSize>;

// "VMB Q71-58146 V2.01", with " Huffman" appended when the records are coded.
std::string VmbHeaderText(bool huffman, double version = kVmbVersion);
// The header text zero-padded to 32 bytes.
VmbHeader MakeVmbHeader(bool huffman, double version = kVmbVersion);

// What a reader learns from the first 32 bytes of a file.
struct VmbHeaderInfo {
    bool isVmb = false;    // the first three bytes are "VMB"
    bool huffman = false;  // the word "Huffman" appears in the header text
    bool valid = false;    // exactly one of the two texts this program writes, then only zeros
    std::string text;      // the header text up to its first 0 byte (at most 32 characters)
};

// Reads at most 32 bytes; a shorter span is a header cut short (never valid).
VmbHeaderInfo ParseVmbHeader(std::span<const std::uint8_t> bytes);

// ---------------------------------------------------------------- index entry

namespace vmb_entry_field {
inline constexpr std::size_t kReserved = 0;
inline constexpr std::size_t kOffset = 4;
inline constexpr std::size_t kRecordType = 8;
inline constexpr std::size_t kChannelLayout = 9;  // also the reader's channel selector
inline constexpr std::size_t kHfDepth = 10;
inline constexpr std::size_t kLfDepth = 14;
inline constexpr std::size_t kRecordNumber = 18;
inline constexpr std::size_t kEventNumber = 20;  // the fix number, for the reader
inline constexpr std::size_t kTail = 22;
inline constexpr std::size_t kTailSize = 10;
}  // namespace vmb_entry_field

struct VmbIndexEntry {
    std::uint32_t reserved = 0;
    std::uint32_t offset = 0;  // file offset of the stored record
    std::uint8_t recordType = 0;
    std::uint8_t channelLayout = 0;
    float hfDepth = 0.0f;
    float lfDepth = 0.0f;
    std::uint16_t recordNumber = 0;
    std::uint16_t eventNumber = 0;
    std::array<std::uint8_t, vmb_entry_field::kTailSize> tail{};  // always written as 0
};

// The entry for a ping record stored at `offset`: record type, channel layout,
// the depths of the channels the layout has (0 for the others), the record
// number, and the event number when the ping carries an event whose source is
// neither 0 nor 5.
VmbIndexEntry MakeVmbIndexEntry(const PingRecordView& record, std::uint32_t offset);
// The event number an index stores for a record (see MakeVmbIndexEntry).
std::uint16_t IndexedEventNumber(const PingRecordView& record);

void EncodeVmbIndexEntry(const VmbIndexEntry& entry, std::span<std::uint8_t, kVmbIndexEntrySize> out);
VmbIndexEntry DecodeVmbIndexEntry(std::span<const std::uint8_t, kVmbIndexEntrySize> bytes);
// The bytes of entry `index` (0..511) of a 16384-byte index.
std::span<const std::uint8_t, kVmbIndexEntrySize> VmbIndexEntryBytes(
    std::span<const std::uint8_t, kVmbIndexSize> index, std::size_t entry);
bool IsZeroVmbIndexEntry(std::span<const std::uint8_t, kVmbIndexEntrySize> bytes);

// ---------------------------------------------------------------- log entry

using VmbLogEntry = std::array<std::uint8_t, kVmbLogEntrySize>;

// The first 13 bytes of a file name (without folder), zero-padded.
VmbLogEntry MakeVmbLogEntry(std::string_view fileName);

// A name read back from a log entry: the bytes up to the first 0, at most 13.
struct VmbLogName {
    std::string name;
    bool terminated = false;  // a 0 byte ended the name inside the 13 bytes
};
VmbLogName DecodeVmbLogEntry(std::span<const std::uint8_t, kVmbLogEntrySize> bytes);

// ---------------------------------------------------------------- naming

inline constexpr char kVmbFirstLetter = '_';
inline constexpr char kVmbLastLetter = 'z';
inline constexpr std::string_view kVmbTooManyFilesMessage =
    "Error: exceed the maximum number of files allowed with that line number and time code";

// The line root name: the line number with at least three digits ("001").
std::string VmbLineRootName(int lineNumber);
// root + "_vmb.log".
std::string VmbLogFileName(std::string_view lineRoot);
// "%s%c%0.2d%0.2d.vmb": root, letter, hour, minute; e.g. "001_1432.vmb".
std::string VmbFileName(std::string_view lineRoot, char letter, int hour, int minute);
// The letter after `letter` in "_", "a".."z"; none past "z" (or for a letter
// outside that sequence).
std::optional<char> NextVmbLetter(char letter);
// folder + name, with one "/" between them whether or not the folder ends in one.
std::string JoinVmbPath(std::string_view folder, std::string_view name);

struct HourMinute {
    int hour = 0;
    int minute = 0;
};

// The name of the next VMB file of a line: the first name, letter "_" then "a"
// to "z", that `exists` does not report taken, each try built with the hour
// and minute `now` gives at that try. None when every letter is taken: the
// caller shows kVmbTooManyFilesMessage and makes no file.
std::optional<std::string> ChooseVmbFileName(std::string_view lineRoot, const std::function<HourMinute()>& now,
                                             const std::function<bool(const std::string& name)>& exists);

}  // namespace velmora
