/*
 * Builds and parses the fixed pieces of the VMB format: the zero-padded text header, the
 * little-endian index entries, the log entries that name a line's files, and the names given to
 * new files. The encode and decode functions for index entries mirror each other field by field
 * through the vmb_entry_field offsets. File naming goes from a line number to a root, and from the
 * root to a log name or a timestamped file name. ChooseVmbFileName walks the letters until it
 * finds a name not yet taken.
 */
#include "common/vmb_format.h"

#include "common/byte_order.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace velmora {

namespace {

constexpr std::string_view kHeaderPrefix = "VMB Q71-58146 V";

}  // namespace

// Example: version 2.01 with Huffman gives "VMB Q71-58146 V2.01 Huffman". snprintf cuts the text
// at kVmbHeaderSize characters, keeping room for its terminating zero.
std::string VmbHeaderText(bool huffman, double version) {
    char text[kVmbHeaderSize + 1] = {};
    std::snprintf(text, sizeof text, "VMB Q71-58146 V%4.2f%s", version, huffman ? " Huffman" : "");
    return text;
}

VmbHeader MakeVmbHeader(bool huffman, double version) {
    VmbHeader header{};
    const std::string text = VmbHeaderText(huffman, version);
    // Bytes past the text stay zero, which the padding check in ParseVmbHeader requires.
    std::memcpy(header.data(), text.data(), std::min(text.size(), header.size()));
    return header;
}

VmbHeaderInfo ParseVmbHeader(std::span<const std::uint8_t> bytes) {
    VmbHeaderInfo info;
    // Never looks past kVmbHeaderSize bytes; the text ends at the first zero byte or at the end of
    // the bytes given.
    const std::size_t size = std::min(bytes.size(), kVmbHeaderSize);
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    const void* zero = size ? std::memchr(chars, 0, size) : nullptr;
    const std::size_t textLength = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - chars) : size;
    info.text.assign(chars, textLength);
    // isVmb needs only the magic at the start, so a header with another version or with trailing
    // bytes still counts as VMB; valid is the stricter test.
    info.isVmb = size >= kVmbMagic.size() && std::memcmp(chars, kVmbMagic.data(), kVmbMagic.size()) == 0;
    // The Huffman word is searched for anywhere in the text, not only at its end.
    info.huffman = info.text.find(kVmbHuffmanWord) != std::string::npos;
    // valid is judged only on a full header; a shorter one keeps the default.
    if (size == kVmbHeaderSize) {
        const bool padded = std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(textLength),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(size),
                                        [](std::uint8_t b) { return b == 0; });
        // Any version number is accepted: "VMB Q71-58146 V" + "d.dd" [+ " Huffman"].
        const std::size_t plainLength = kHeaderPrefix.size() + 4;
        const std::string_view text(info.text);
        const bool prefix = text.starts_with(kHeaderPrefix);
        // plainLength is the prefix length plus 4, so the four characters after the prefix must be
        // digit, dot, digit, digit: "V2.01" passes, while "V12.50" fails because its dot is not
        // second.
        const bool versionShape = text.size() >= plainLength && text[plainLength - 3] == '.' &&
                                  std::isdigit(static_cast<unsigned char>(text[plainLength - 4])) &&
                                  std::isdigit(static_cast<unsigned char>(text[plainLength - 2])) &&
                                  std::isdigit(static_cast<unsigned char>(text[plainLength - 1]));
        // A text too short to hold a version gets "?", so the test below fails.
        const std::string_view rest = text.size() >= plainLength ? text.substr(plainLength) : std::string_view("?");
        info.valid = padded && prefix && versionShape && (rest.empty() || rest == " Huffman");
    }
    return info;
}

// Sources 0 and 5 are indexed with event number 0, which ScanDataSet reads as no fix number.
std::uint16_t IndexedEventNumber(const PingRecordView& record) {
    const std::uint8_t source = record.EventSource();
    return source != 0 && source != 5 ? record.EventNumber() : 0;
}

// Depths are set only for the channels the layout names and whose block the record has; reserved
// and tail keep their defaults.
VmbIndexEntry MakeVmbIndexEntry(const PingRecordView& record, std::uint32_t offset) {
    VmbIndexEntry entry;
    entry.offset = offset;
    entry.recordType = record.RecordType();
    const ChannelLayout layout = record.Layout().channels;
    entry.channelLayout = static_cast<std::uint8_t>(layout);
    if (layout != ChannelLayout::LfOnly) {
        if (const auto hf = record.HfBlock()) entry.hfDepth = hf->Depth();
    }
    if (layout != ChannelLayout::HfOnly) {
        if (const auto lf = record.LfBlock()) entry.lfDepth = lf->Depth();
    }
    entry.recordNumber = record.RecordNumber();
    entry.eventNumber = IndexedEventNumber(record);
    return entry;
}

// Multi-byte fields are stored little-endian at the vmb_entry_field offsets, whatever the host's
// byte order; the tail is copied raw.
void EncodeVmbIndexEntry(const VmbIndexEntry& entry, std::span<std::uint8_t, kVmbIndexEntrySize> out) {
    using namespace vmb_entry_field;
    std::uint8_t* p = out.data();
    StoreU32LE(p + kReserved, entry.reserved);
    StoreU32LE(p + kOffset, entry.offset);
    p[kRecordType] = entry.recordType;
    p[kChannelLayout] = entry.channelLayout;
    StoreF32LE(p + kHfDepth, entry.hfDepth);
    StoreF32LE(p + kLfDepth, entry.lfDepth);
    StoreU16LE(p + kRecordNumber, entry.recordNumber);
    StoreU16LE(p + kEventNumber, entry.eventNumber);
    std::memcpy(p + kTail, entry.tail.data(), kTailSize);
}

// Reads every field back from the offsets EncodeVmbIndexEntry writes.
VmbIndexEntry DecodeVmbIndexEntry(std::span<const std::uint8_t, kVmbIndexEntrySize> bytes) {
    using namespace vmb_entry_field;
    const std::uint8_t* p = bytes.data();
    VmbIndexEntry entry;
    entry.reserved = LoadU32LE(p + kReserved);
    entry.offset = LoadU32LE(p + kOffset);
    entry.recordType = p[kRecordType];
    entry.channelLayout = p[kChannelLayout];
    entry.hfDepth = LoadF32LE(p + kHfDepth);
    entry.lfDepth = LoadF32LE(p + kLfDepth);
    entry.recordNumber = LoadU16LE(p + kRecordNumber);
    entry.eventNumber = LoadU16LE(p + kEventNumber);
    std::memcpy(entry.tail.data(), p + kTail, kTailSize);
    return entry;
}

// There is no range check: entry must be below kVmbIndexEntries for the slice to lie inside index.
std::span<const std::uint8_t, kVmbIndexEntrySize> VmbIndexEntryBytes(std::span<const std::uint8_t, kVmbIndexSize> index,
                                                                    std::size_t entry) {
    return std::span<const std::uint8_t, kVmbIndexEntrySize>(index.data() + entry * kVmbIndexEntrySize,
                                                             kVmbIndexEntrySize);
}

bool IsZeroVmbIndexEntry(std::span<const std::uint8_t, kVmbIndexEntrySize> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// A shorter name is zero-padded; a name as long as the entry, or longer, is cut to fit and has no
// terminating zero.
VmbLogEntry MakeVmbLogEntry(std::string_view fileName) {
    VmbLogEntry entry{};
    std::memcpy(entry.data(), fileName.data(), std::min(fileName.size(), entry.size()));
    return entry;
}

// terminated is false when every byte is name, as MakeVmbLogEntry writes for a full-length name.
VmbLogName DecodeVmbLogEntry(std::span<const std::uint8_t, kVmbLogEntrySize> bytes) {
    VmbLogName result;
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    const void* zero = std::memchr(chars, 0, bytes.size());
    result.terminated = zero != nullptr;
    const std::size_t length =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - chars) : bytes.size();
    result.name.assign(chars, length);
    return result;
}

// Examples: 7 gives "007", 1234 gives "1234".
std::string VmbLineRootName(int lineNumber) {
    char text[16] = {};
    // "%0.3d": with a precision the 0 flag does nothing, so "%.3d" writes the same.
    std::snprintf(text, sizeof text, "%.3d", lineNumber);
    return text;
}

std::string VmbLogFileName(std::string_view lineRoot) {
    std::string name(lineRoot);
    name += kVmbLogSuffix;
    return name;
}

std::string VmbFileName(std::string_view lineRoot, char letter, int hour, int minute) {
    // Hour and minute come from the clock; bounded anyway so the text stays short.
    char tail[32] = {};
    // "%s%c%0.2d%0.2d.vmb"; "%.2d" writes the same as "%0.2d".
    std::snprintf(tail, sizeof tail, "%c%.2d%.2d.vmb", letter, hour, minute);
    // Example: root "001", letter 'b' and 14:32 give "001b1432.vmb".
    std::string name(lineRoot);
    name += tail;
    return name;
}

// The sequence is kVmbFirstLetter, then 'a' up to kVmbLastLetter; the last letter, or any letter
// outside the sequence, ends it.
std::optional<char> NextVmbLetter(char letter) {
    if (letter == kVmbFirstLetter) return 'a';
    if (letter >= 'a' && letter < kVmbLastLetter) return static_cast<char>(letter + 1);
    return std::nullopt;
}

// A "/" is added only when the folder lacks one; an empty folder gives the name alone.
std::string JoinVmbPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

// The clock is read again for every try, so a later try may carry a later minute; nullopt means
// every letter was taken for the times read.
std::optional<std::string> ChooseVmbFileName(std::string_view lineRoot, const std::function<HourMinute()>& now,
                                             const std::function<bool(const std::string& name)>& exists) {
    std::optional<char> letter = kVmbFirstLetter;
    while (letter) {
        const HourMinute time = now();
        std::string name = VmbFileName(lineRoot, *letter, time.hour, time.minute);
        if (!exists(name)) return name;
        letter = NextVmbLetter(*letter);
    }
    return std::nullopt;
}

}  // namespace velmora
