/*
 * Checks the VMB format helpers in memory, without files. These helpers build and parse the
 * 32-byte header text and encode the 32-byte index entry taken from a ping record. They also pack
 * names into 13-byte log entries and choose file names from the line root, a letter and the hour
 * and minute. The naming tests stand in for the clock and the file-exists check with lambdas, so
 * each try can be traced.
 */
#include "common/vmb_format.h"

#include "common/byte_order.h"
#include "common/record_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

namespace velmora {
namespace {

// The bytes are viewed as a string that keeps its zero bytes, so the padding is compared too.
std::string Text(std::span<const std::uint8_t> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The plain text has 19 characters and 13 zeros, the coded one 27 characters and 5 zeros: both are
// 32 bytes.
TEST(VmbHeader, TextsAreZeroPaddedTo32Bytes) {
    EXPECT_EQ(VmbHeaderText(false), "VMB Q71-58146 V2.01");
    EXPECT_EQ(VmbHeaderText(true), "VMB Q71-58146 V2.01 Huffman");
    const VmbHeader plain = MakeVmbHeader(false);
    const VmbHeader coded = MakeVmbHeader(true);
    EXPECT_EQ(Text(plain), std::string("VMB Q71-58146 V2.01") + std::string(13, '\0'));
    EXPECT_EQ(Text(coded), std::string("VMB Q71-58146 V2.01 Huffman") + std::string(5, '\0'));
}

TEST(VmbHeader, ParsingTellsTypeCodingAndValidity) {
    struct Case {
        std::string bytes;
        bool isVmb, huffman, valid;
    };
    auto padded = [](std::string text) {
        text.resize(32, '\0');
        return text;
    };
    // A header is counted as VMB from its first bytes, and the word Huffman decides the coding. It
    // is valid only when all 32 bytes hold a known text followed by zeros, with any version number
    // accepted. Byte 25 set to "H" after the plain text therefore makes it invalid.
    const Case cases[] = {
        {padded("VMB Q71-58146 V2.01"), true, false, true},
        {padded("VMB Q71-58146 V2.01 Huffman"), true, true, true},
        {padded("VMB Q71-58146 V1.50"), true, false, true},             // another version number
        {padded("VMB anything Huffman"), true, true, false},           // the reader's rule: the word decides
        {padded("XMB Q71-58146 V2.01"), false, false, false},
        {padded("VMB Q71-58146 V2.01 Huffmanx"), true, true, false},
        {padded("VMB Q71-58146 V2.01") .replace(25, 1, "H"), true, false, false},  // bytes after the text
        {std::string(32, 'V'), false, false, false},                   // no terminating zero anywhere
        {"VMB Q71-58146 V2.01", true, false, false},                   // cut short
        {"VM", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        const auto info = ParseVmbHeader(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()));
        EXPECT_EQ(info.isVmb, c.isVmb) << c.bytes;
        EXPECT_EQ(info.huffman, c.huffman) << c.bytes;
        EXPECT_EQ(info.valid, c.valid) << c.bytes;
    }
}

TEST(VmbHeader, HuffmanWordIsLookedForOnlyWithinTheHeader) {
    // 32 bytes without a zero, the word just past them: a bounded search must not find it.
    std::string bytes = std::string("VMB ") + std::string(28, 'x') + "Huffman";
    // The span stops at 32 bytes, so with no zero inside it the text is all 32 bytes and the word
    // past them is not seen.
    const auto info = ParseVmbHeader(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), 32));
    EXPECT_TRUE(info.isVmb);
    EXPECT_FALSE(info.huffman);
    EXPECT_EQ(info.text.size(), 32u);
}

TEST(VmbIndexEntry, FieldsFollowLayoutAndEventRules) {
    struct Case {
        ChannelLayout layout;
        std::uint8_t source;
        std::uint8_t expectedLayout;
        float hf, lf;
        std::uint16_t eventNumber;
    };
    // The layout byte is 0 for both channels, 1 for HF only and 2 for LF only. An absent channel
    // stores depth 0. Source 0 and source 5 store event number 0, and any other source keeps its
    // number.
    const Case cases[] = {
        {ChannelLayout::Both, 0, 0, 12.5f, 40.25f, 0},      // no event
        {ChannelLayout::HfOnly, 1, 1, 12.5f, 0.0f, 321},    // LF depth 0
        {ChannelLayout::LfOnly, 2, 2, 0.0f, 40.25f, 321},   // HF depth 0
        {ChannelLayout::Both, 5, 0, 12.5f, 40.25f, 0},      // source 5: not stored
        {ChannelLayout::Both, 6, 0, 12.5f, 40.25f, 321},
        {ChannelLayout::Both, 9, 0, 12.5f, 40.25f, 321},    // unknown source is still an event
    };
    for (const Case& c : cases) {
        PingRecordFields f;
        f.header.recordNumber = 0xA1B2;
        f.channels = c.layout;
        f.hf.depth = 12.5f;
        f.lf.depth = 40.25f;
        f.event.source = c.source;
        // Every nonzero source gets 321, so the 0 expected for source 5 comes from the encoder's
        // rule, not from the input.
        f.event.number = c.source ? 321 : 0;
        f.event.text = c.source == 2 || c.source == 5 ? "note" : "";
        const auto record = MakePingRecord(f);
        const VmbIndexEntry entry = MakeVmbIndexEntry(PingRecordView(record), 0x01020304);

        std::array<std::uint8_t, kVmbIndexEntrySize> bytes{};
        // Filling with 0xEE first shows that the encoder writes every one of the 32 bytes.
        bytes.fill(0xEE);
        EncodeVmbIndexEntry(entry, bytes);
        const std::uint8_t* p = bytes.data();
        SCOPED_TRACE(static_cast<int>(c.source));
        // The layout is: reserved 0 to 3, offset 4 to 7, record type 8, channel layout 9, HF depth
        // 10 to 13, LF depth 14 to 17, record number 18 to 19, event number 20 to 21, and zeros 22
        // to 31, all little-endian.
        EXPECT_EQ(LoadU32LE(p + 0), 0u);
        EXPECT_EQ(LoadU32LE(p + 4), 0x01020304u);
        EXPECT_EQ(p[8], kPingRecordType);
        EXPECT_EQ(p[9], c.expectedLayout);
        EXPECT_EQ(LoadF32LE(p + 10), c.hf);
        EXPECT_EQ(LoadF32LE(p + 14), c.lf);
        EXPECT_EQ(LoadU16LE(p + 18), 0xA1B2);
        EXPECT_EQ(LoadU16LE(p + 20), c.eventNumber);
        for (std::size_t i = 22; i < 32; ++i) EXPECT_EQ(p[i], 0) << i;
    }
}

TEST(VmbIndexEntry, DecodingGivesBackEveryBitIncludingOddDepths) {
    VmbIndexEntry entry;
    entry.reserved = 0xDEADBEEF;
    entry.offset = 0xFFFFFFF0;
    entry.recordType = 0x7A;
    entry.channelLayout = 9;
    entry.hfDepth = std::numeric_limits<float>::quiet_NaN();
    entry.lfDepth = -0.0f;
    entry.recordNumber = 65535;
    entry.eventNumber = 1;
    entry.tail[9] = 0x42;
    std::array<std::uint8_t, kVmbIndexEntrySize> bytes{};
    EncodeVmbIndexEntry(entry, bytes);
    const VmbIndexEntry back = DecodeVmbIndexEntry(bytes);
    EXPECT_EQ(back.reserved, entry.reserved);
    EXPECT_EQ(back.offset, entry.offset);
    EXPECT_EQ(back.recordType, entry.recordType);
    EXPECT_EQ(back.channelLayout, entry.channelLayout);
    // The depths are compared by bit pattern, because NaN never equals itself and -0.0 compares
    // equal to 0.0.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.hfDepth), std::bit_cast<std::uint32_t>(entry.hfDepth));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.lfDepth), std::bit_cast<std::uint32_t>(entry.lfDepth));
    EXPECT_EQ(back.recordNumber, entry.recordNumber);
    EXPECT_EQ(back.eventNumber, entry.eventNumber);
    EXPECT_EQ(back.tail, entry.tail);
    // The single nonzero tail byte is enough to make the entry non-zero.
    EXPECT_FALSE(IsZeroVmbIndexEntry(bytes));
    EXPECT_TRUE(IsZeroVmbIndexEntry(std::array<std::uint8_t, kVmbIndexEntrySize>{}));
}

TEST(VmbIndexEntry, RecordTooShortForItsBlocksGivesZeroDepths) {
    PingRecordFields f;
    f.hf.depth = 5.0f;
    f.lf.depth = 6.0f;
    auto record = MakePingRecord(f);
    // The record keeps its header, one whole channel block and 10 bytes of the next block, so only
    // the HF depth can be read.
    record.resize(kPingHeaderSize + kChannelBlockSize + 10);  // the LF block is cut
    const VmbIndexEntry entry = MakeVmbIndexEntry(PingRecordView(record), kVmbFirstRecordOffset);
    EXPECT_EQ(entry.hfDepth, 5.0f);
    EXPECT_EQ(entry.lfDepth, 0.0f);
}

TEST(VmbLogEntry, NamesAreCutOrPaddedTo13Bytes) {
    struct Case {
        std::string name;
        std::string stored;
        bool terminated;
    };
    // A 12-character name gets one zero, and a 6-character name gets seven. A 13-character name
    // has no zero, and a 14-character name is cut to 13. An empty name is 13 zeros and counts as
    // terminated.
    const Case cases[] = {
        {"001_1432.vmb", std::string("001_1432.vmb") + '\0', true},
        {"01.vmb", std::string("01.vmb") + std::string(7, '\0'), true},
        {"1000_1432.vmb", "1000_1432.vmb", false},  // 13 characters: no room for the zero
        {"10000_1432.vmb", "10000_1432.vm", false},
        {"", std::string(13, '\0'), true},
    };
    for (const Case& c : cases) {
        const VmbLogEntry entry = MakeVmbLogEntry(c.name);
        EXPECT_EQ(Text(entry), c.stored);
        const VmbLogName back = DecodeVmbLogEntry(entry);
        // The decoded name stops at the first zero, or takes all 13 bytes when there is none.
        EXPECT_EQ(back.name, c.stored.substr(0, c.stored.find('\0')));
        EXPECT_EQ(back.terminated, c.terminated) << c.name;
    }
}

TEST(VmbNaming, NamesOfLogAndFiles) {
    // The line number is zero-padded to three digits. A file name is root, letter, two-digit hour,
    // two-digit minute and ".vmb". JoinVmbPath adds a slash only when the folder lacks one.
    EXPECT_EQ(VmbLineRootName(1), "001");
    EXPECT_EQ(VmbLineRootName(42), "042");
    EXPECT_EQ(VmbLineRootName(999), "999");
    EXPECT_EQ(VmbLogFileName("001"), "001_vmb.log");
    EXPECT_EQ(VmbFileName("001", '_', 14, 32), "001_1432.vmb");
    EXPECT_EQ(VmbFileName("001", 'a', 0, 5), "001a0005.vmb");
    EXPECT_EQ(JoinVmbPath("/survey/", "001_vmb.log"), "/survey/001_vmb.log");
    EXPECT_EQ(JoinVmbPath("/survey", "001_vmb.log"), "/survey/001_vmb.log");
}

TEST(VmbNaming, LettersStepFromUnderscoreThroughZThenStop) {
    std::string sequence;
    // The loop ends when NextVmbLetter returns no letter after 'z'. Capital 'A' is not part of the
    // sequence and has no next letter.
    for (std::optional<char> letter = kVmbFirstLetter; letter; letter = NextVmbLetter(*letter)) sequence += *letter;
    EXPECT_EQ(sequence, "_abcdefghijklmnopqrstuvwxyz");
    EXPECT_FALSE(NextVmbLetter('A'));
}

TEST(VmbNaming, FilesOfOneMinuteTakeTheNextLetterAndA28thIsRefused) {
    std::set<std::string> existing;
    auto now = [] { return HourMinute{14, 32}; };
    auto exists = [&](const std::string& name) { return existing.count(name) > 0; };
    std::vector<std::string> made;
    // One minute allows 27 names, one per letter from "_" to "z".
    for (int i = 0; i < 27; ++i) {
        const auto name = ChooseVmbFileName("001", now, exists);
        ASSERT_TRUE(name) << i;
        existing.insert(*name);
        made.push_back(*name);
    }
    EXPECT_EQ(made[0], "001_1432.vmb");
    EXPECT_EQ(made[1], "001a1432.vmb");
    EXPECT_EQ(made[26], "001z1432.vmb");
    EXPECT_FALSE(ChooseVmbFileName("001", now, exists));
    EXPECT_EQ(kVmbTooManyFilesMessage,
              "Error: exceed the maximum number of files allowed with that line number and time code");
    // The next minute starts again at "_".
    EXPECT_EQ(ChooseVmbFileName("001", [] { return HourMinute{14, 33}; }, exists), "001_1433.vmb");
}

TEST(VmbNaming, EachTryTakesTheClockAnew) {
    // The minute turns while letters are tried: the name is rebuilt with it.
    int calls = 0;
    // The first clock read gives 1432 and each later one gives 1433.
    auto now = [&] { return HourMinute{14, calls++ == 0 ? 32 : 33}; };
    auto exists = [](const std::string& name) { return name == "001_1432.vmb"; };
    // The "_" name for 1432 exists, so the next try moves to letter 'a', reads the clock again and
    // builds the name with minute 33.
    EXPECT_EQ(ChooseVmbFileName("001", now, exists), "001a1433.vmb");
}

}  // namespace
}  // namespace velmora
