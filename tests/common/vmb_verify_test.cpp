/*
 * Tests VerifyVmbDataSet and FormatVmbProblem on two-file lines that LineWriter writes to a
 * temporary folder. BuildLine makes a sound line. Each case then breaks one rule, either before
 * Write through LineWriter or after it by patching bytes in the written log or VMB files. The test
 * checks that the matching problem line appears among those printed. The Huffman cases code the
 * last record with CHuffman and check how coded blocks must expand. Verification is started from
 * one file name of the data set, and the log decides which files belong to it.
 */
#include "common/vmb_verify.h"

#include "support/vmb_line_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::LinePing;
using test::LineWriter;
using test::TempDir;

// Lays out 001_1432.vmb with records numbered 1 to 4 and 001a1432.vmb with records 5 to 7, record
// 6 being LfOnly. A record added later goes into the second file as entry 3.
void BuildLine(LineWriter& line) {
    line.AddFile();
    for (std::uint16_t r = 1; r <= 4; ++r) line.AddPing(LinePing(r, ChannelLayout::Both, r == 2 ? 2 : 0, 5, "A"));
    line.AddFile();
    for (std::uint16_t r = 5; r <= 7; ++r) line.AddPing(LinePing(r, r == 6 ? ChannelLayout::LfOnly : ChannelLayout::Both));
}

// Formats every problem, so a case can look for its exact line among all the lines printed.
std::vector<std::string> Lines(const VmbVerifyReport& report) {
    std::vector<std::string> lines;
    for (const auto& p : report.problems) lines.push_back(FormatVmbProblem(p));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

TEST(VmbVerify, SoundLineHasNoProblems) {
    TempDir dir;
    LineWriter line(dir);
    BuildLine(line);
    line.Write();
    // Any file of the line can start the check; here it is the second file.
    const VmbVerifyReport report = VerifyVmbDataSet(dir.file("001a1432.vmb"));
    EXPECT_TRUE(report.sound()) << Joined(Lines(report));
    EXPECT_EQ(report.files, 2);
    EXPECT_EQ(report.pings, 7);
    EXPECT_FALSE(report.huffman);
}

TEST(VmbVerify, ProblemLinesNameFileAndEntry) {
    // An entry of -1 means the problem belongs to the whole file, so no entry part is printed. The
    // bool selects the "log entry" wording.
    EXPECT_EQ(FormatVmbProblem({"001_1432.vmb", 7, false, "bad"}), "001_1432.vmb: entry 7: bad");
    EXPECT_EQ(FormatVmbProblem({"001_vmb.log", 2, true, "bad"}), "001_vmb.log: log entry 2: bad");
    EXPECT_EQ(FormatVmbProblem({"001_1432.vmb", -1, false, "bad"}), "001_1432.vmb: bad");
}

TEST(VmbVerify, EachBrokenRuleGivesItsProblemLine) {
    // Size of one plain ping record, used below to rebuild the shifted offsets of the first file's
    // entries.
    const std::size_t recordSize = MakePingRecord(LinePing(1)).size();
    struct Case {
        const char* what;
        std::function<void(LineWriter&)> before;  // changes the line before it is written
        std::function<void(LineWriter&)> after;   // changes the written files
        std::string line;                         // a problem line that must be printed
    };
    // Overwrites bytes of the first file in place at byte position `at`; the file keeps its
    // length.
    const auto patchFile0 = [](LineWriter& l, std::size_t at, std::string_view bytes) {
        std::string b = test::ReadBytes(l.FilePath(0));
        b.replace(at, bytes.size(), bytes);
        test::WriteFileText(l.FilePath(0), b);
    };
    const Case cases[] = {
        {"a file listed twice", nullptr,
         [](LineWriter& l) {
             // The first 13 bytes of the log are its entry for 001_1432.vmb. Appending them again
             // makes log entry 2 repeat log entry 0.
             test::WriteFileText(l.LogPath(), test::ReadBytes(l.LogPath()) + test::ReadBytes(l.LogPath()).substr(0, 13));
         },
         "001_vmb.log: log entry 2: names the same file as log entry 0"},
        {"an empty log", nullptr, [](LineWriter& l) { test::WriteFileText(l.LogPath(), ""); },
         "001_vmb.log: log lists no files"},
        {"the picked file is not listed", nullptr,
         [](LineWriter& l) { test::WriteFileText(l.LogPath(), test::ReadBytes(l.LogPath()).substr(0, 13)); },
         "001_vmb.log: log does not list 001a1432.vmb"},
        {"a log name with a folder in it", nullptr,
         [](LineWriter& l) {
             std::string log = test::ReadBytes(l.LogPath());
             // Replaces "001" with "../", turning the name into "../_1432.vmb".
             log.replace(0, 3, "../");
             test::WriteFileText(l.LogPath(), log);
         },
         "001_vmb.log: log entry 0: \"../_1432.vmb\" is not a file name in the data set's folder"},
        {"first record not at 16416", nullptr,
         [&](LineWriter& l) {
             std::string b = test::ReadBytes(l.FilePath(0));
             // Four zero bytes are inserted where the first record starts. Each of the 4 entries'
             // offset fields, at byte 4 of the entry, is then moved on by 4. The index stays
             // consistent with itself, but entry 0 now points at 16420.
             b.insert(kVmbFirstRecordOffset, 4, '\0');
             for (std::size_t e = 0; e < 4; ++e) {
                 test::PutU32(b, test::EntryAt(e) + 4,
                              static_cast<std::uint32_t>(kVmbFirstRecordOffset + 4 + e * recordSize));
             }
             test::WriteFileText(l.FilePath(0), b);
         },
         "001_1432.vmb: entry 0: offset 16420: the first record must be at 16416"},
        {"reserved bytes set", nullptr, [&](LineWriter& l) { patchFile0(l, test::EntryAt(1) + 2, "\x01"); },
         "001_1432.vmb: entry 1: reserved bytes 0 to 3 are not zero"},
        {"tail bytes set", nullptr, [&](LineWriter& l) { patchFile0(l, test::EntryAt(3) + 31, "\x01"); },
         "001_1432.vmb: entry 3: bytes 22 to 31 are not zero"},
        {"a record of another type",
         [](LineWriter& l) {
             auto odd = MakePingRecord(LinePing(9));
             // Byte 0 of a record is its type. Setting it to 0x11 makes this record, which becomes
             // entry 3 of the second file, a non-ping.
             odd[0] = 0x11;
             l.AddRecord(odd);
         },
         nullptr, "001a1432.vmb: entry 3: record type 0x11 is not a ping record"},
        {"a record too short for its blocks",
         [](LineWriter& l) {
             const auto full = MakePingRecord(LinePing(9));
             std::vector<std::uint8_t> cut(full.begin(), full.begin() + 3280);
             // The length field at bytes 1 and 2 is set to the cut size of 3280. The record's own
             // length agrees, so only the too-short check can fire.
             StoreU16LE(cut.data() + 1, static_cast<std::uint16_t>(cut.size()));
             l.AddRecord(cut);
         },
         nullptr, "001a1432.vmb: entry 3: record of 3280 bytes is too short for its channel blocks (3302 bytes)"},
        {"the layout in the index differs", nullptr, [&](LineWriter& l) { patchFile0(l, test::EntryAt(2) + 9, "\x01"); },
         "001_1432.vmb: entry 2: channel layout 1 differs from the record's 0"},
        {"the event number in the index differs", nullptr,
         [&](LineWriter& l) { patchFile0(l, test::EntryAt(1) + 20, "\x06"); },
         "001_1432.vmb: entry 1: event number 6 differs from the record's 5"},
        {"the record number in the index differs", nullptr,
         [&](LineWriter& l) { patchFile0(l, test::EntryAt(0) + 18, "\x09"); },
         "001_1432.vmb: entry 0: record number 9 differs from the record's 1"},
        {"the LF depth differs by one bit", nullptr,
         [&](LineWriter& l) {
             std::string b = test::ReadBytes(l.FilePath(0));
             // Flipping bit 0 of the byte at 14 makes the smallest change the check must still
             // catch: 11.250001 against the record's 11.25.
             b[test::EntryAt(0) + 14] = static_cast<char>(b[test::EntryAt(0) + 14] ^ 1);
             test::WriteFileText(l.FilePath(0), b);
         },
         "001_1432.vmb: entry 0: LF depth 11.250001 differs from the record's 11.25"},
        {"records after an empty index",
         [](LineWriter& l) {
             // The second file keeps its records but loses all index entries. Its bytes after the
             // index therefore belong to no entry.
             l.files[1].entries.clear();
         },
         nullptr, "001a1432.vmb: 8282 byte(s) after the index belong to no entry"},
        {"a header cut short", nullptr, [](LineWriter& l) { test::WriteFileText(l.FilePath(0), "VMB Q71"); },
         "001_1432.vmb: file is truncated: 7 bytes, the header alone needs 32"},
        {"a later header says Huffman", nullptr, [](LineWriter& l) { l.WriteVmb(1, true); },
         "001a1432.vmb: header says Huffman but the data set is read as plain (the first file's header decides)"},
        {"a file that is a folder", nullptr,
         [](LineWriter& l) {
             std::filesystem::remove(l.FilePath(1));
             // A folder in place of the second file makes opening it fail.
             std::filesystem::create_directory(l.FilePath(1));
         },
         "001a1432.vmb: file cannot be opened: The file could not be accessed"},
    };
    // Each case builds its own line in a fresh folder. `before` runs before Write and `after` runs
    // after it. Other problem lines may appear as well; only the expected one must be present.
    for (const Case& c : cases) {
        TempDir dir;
        LineWriter line(dir);
        BuildLine(line);
        if (c.before) c.before(line);
        line.Write();
        if (c.after) c.after(line);
        const auto lines = Lines(VerifyVmbDataSet(dir.file("001a1432.vmb")));
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end())
            << c.what << ": expected\n  " << c.line << "\ngot\n" << Joined(lines);
    }
}

TEST(VmbVerify, CodedBlocksMustExpandToExactlyTheirRecord) {
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>& record, CHuffman& coder)> stored;
        std::string line;  // empty: sound
    };
    const auto code = [](const std::vector<std::uint8_t>& record, CHuffman& coder) {
        // Compresses the whole record and returns exactly CodedLength bytes of the coder's output.
        coder.CompressDataBuffer(record.data(), record.size());
        return std::vector<std::uint8_t>(coder.CodedData(), coder.CodedData() + coder.CodedLength());
    };
    const Case cases[] = {
        {"a sound block", code, ""},
        {"a block cut short",
         [&](const std::vector<std::uint8_t>& r, CHuffman& coder) {
             auto block = code(r, coder);
             // Dropping the last byte leaves a block that ends before its end-of-stream code.
             block.pop_back();
             return block;
         },
         "001a1432.vmb: entry 3: coded block ends without its end-of-stream code"},
        {"bytes after the end-of-stream code",
         [&](const std::vector<std::uint8_t>& r, CHuffman& coder) {
             auto block = code(r, coder);
             block.insert(block.end(), {0xAA, 0xBB});
             return block;
         },
         "001a1432.vmb: entry 3: 2 unused byte(s) after the end-of-stream code"},
        {"a record whose length field is wrong",
         [&](std::vector<std::uint8_t> r, CHuffman& coder) {
             // The record arrives by value, so its length field can be set to 3301 while it
             // expands to 3302 bytes.
             StoreU16LE(r.data() + 1, static_cast<std::uint16_t>(r.size() - 1));
             return code(r, coder);
         },
         "001a1432.vmb: entry 3: record length field 3301 differs from the expanded length 3302"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        LineWriter line(dir);
        // The coder is shared by every record of the line, including the one added below, through
        // CodeWith.
        CHuffman compressor(1);
        line.CodeWith(&compressor);
        BuildLine(line);
        const auto record = MakePingRecord(LinePing(8));
        // The record is stored in its coded form `stored` as entry 3 of the second file.
        line.AddRecord(record, c.stored(record, compressor));
        line.Write();
        const VmbVerifyReport report = VerifyVmbDataSet(dir.file("001_1432.vmb"));
        // Huffman is reported because the first file's header is written with the coder in use.
        EXPECT_TRUE(report.huffman);
        const auto lines = Lines(report);
        if (c.line.empty()) {
            EXPECT_TRUE(lines.empty()) << c.what << ":\n" << Joined(lines);
            continue;
        }
        // Only the start of the line is compared, so the problem text may go on after it.
        const bool found = std::any_of(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return l.starts_with(c.line); });
        EXPECT_TRUE(found) << c.what << ": expected\n  " << c.line << "\ngot\n" << Joined(lines);
    }
}

TEST(VmbVerify, BareNameMeansTheCurrentFolder) {
    TempDir dir;
    LineWriter line(dir);
    BuildLine(line);
    line.Write();
    const auto before = std::filesystem::current_path();
    // The data set is named without a folder, so the check must look for it in the current
    // directory.
    std::filesystem::current_path(dir.path());
    const VmbVerifyReport report = VerifyVmbDataSet("001_1432.vmb");
    // The working directory is restored before any expectation, so later tests run in the folder
    // they started in.
    std::filesystem::current_path(before);
    EXPECT_TRUE(report.sound()) << Joined(Lines(report));
}

}  // namespace
}  // namespace velmora
