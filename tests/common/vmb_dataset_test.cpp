/*
 * Exercises the reader that opens a line of VMB files through the line's log, scans each file's
 * index and then delivers pings by their data-set number. Each test builds files with a LineWriter
 * in a temporary folder and writes them. Some tests then damage bytes on disk. The test opens and
 * scans, then compares the pings copied into Delivered and the texts caught by RecordingReporter.
 * The calls must run in order: OpenDataSet, then ScanDataSet, then the ReadPingRange,
 * ReadFilePings or ReadFileIndex calls. A failed open leaves nothing open for the later calls.
 */
#include "common/vmb_dataset.h"

#include "support/vmb_line_writer.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::LinePing;
using test::LineWriter;
using test::TempDir;

// Keeps every message the reader shows.
class RecordingReporter final : public MessageReporter {
public:
    // The text arrives as a string_view, so it is copied into an owned string that stays valid
    // after the call returns.
    void ReportMessage(std::string_view text) override { messages.emplace_back(text); }
    std::vector<std::string> messages;
};

// A delivered ping, copied out of the reader's buffers.
struct Delivered {
    int number = 0;
    int file = 0;
    int entry = 0;
    std::uint8_t selector = 0;
    VmbPingStatus status = VmbPingStatus::Ok;
    VmbExtentStatus extent = VmbExtentStatus::Ok;
    std::vector<std::uint8_t> record;
};

// Three files of 5, 4 and 3 pings, records 100 to 111, all in one minute.
void BuildStandardLine(LineWriter& line) {
    // File 0 holds a fix 7 from source 2 (record 101), an HF-only ping (102) and source 5 with
    // number 8 (103). File 1 holds source 1 with number 9 (106) and an LF-only ping (107).
    line.AddFile();
    for (std::uint16_t r = 100; r < 105; ++r) {
        if (r == 101) {
            line.AddPing(LinePing(r, ChannelLayout::Both, 2, 7, "FIX 7"));
        } else if (r == 102) {
            line.AddPing(LinePing(r, ChannelLayout::HfOnly));
        } else if (r == 103) {
            line.AddPing(LinePing(r, ChannelLayout::Both, 5, 8, "remark"));  // source 5: no fix number
        } else {
            line.AddPing(LinePing(r));
        }
    }
    line.AddFile();
    for (std::uint16_t r = 105; r < 109; ++r) {
        if (r == 106) {
            line.AddPing(LinePing(r, ChannelLayout::Both, 1, 9));
        } else if (r == 107) {
            line.AddPing(LinePing(r, ChannelLayout::LfOnly));
        } else {
            line.AddPing(LinePing(r));
        }
    }
    line.AddFile();
    // Record 110 gets source 6 but no number argument, so its event number stays 0 and it adds no
    // fix number.
    for (std::uint16_t r = 109; r < 112; ++r) line.AddPing(LinePing(r, ChannelLayout::Both, r == 110 ? 6 : 0));
}

std::string FileBytes(const LineWriter& line, std::size_t file) { return test::ReadBytes(line.FilePath(file)); }
void RewriteFile(const LineWriter& line, std::size_t file, const std::string& bytes) {
    test::WriteFileText(line.FilePath(file), bytes);
}

class VmbDataSetTest : public ::testing::Test {
protected:
    void MakeStandardLine() { BuildStandardLine(line); }

    // The default name is file 0 of the standard line, with letter "_" and time 1432.
    bool OpenAndScan(const std::string& name = "001_1432.vmb") {
        return reader.OpenDataSet(dir.file(name)) && reader.ScanDataSet();
    }

    // Without an ok pointer, the expectation demands that the read succeeded. With one, the
    // non-null pointer makes the expectation pass and the caller checks *ok itself.
    std::vector<Delivered> Range(int first, int count, bool* ok = nullptr) {
        std::vector<Delivered> got;
        // Each delivered ping is copied at once, because its record view points into the reader's
        // buffers.
        const bool read = reader.ReadPingRange(first, count, [&](const VmbPing& p) {
            got.push_back(Delivered{p.dataSetNumber, p.fileIndex, p.entry, p.selector, p.status, p.extent.status,
                                    std::vector<std::uint8_t>(p.record.begin(), p.record.end())});
        });
        if (ok) *ok = read;
        EXPECT_TRUE(ok || read);
        return got;
    }

    std::string Bytes(std::size_t file) const { return FileBytes(line, file); }
    void Rewrite(std::size_t file, const std::string& bytes) const { RewriteFile(line, file, bytes); }

    // Members are built in declaration order: dir exists before line uses it, and messages exists
    // before the reader takes it as its reporter.
    TempDir dir;
    LineWriter line{dir};
    RecordingReporter messages;
    VmbDataSetReader reader{messages};
};

// Opening through the second file, in capitals, must still find the whole line and report the
// selected file by its lowercased log name.
TEST_F(VmbDataSetTest, OpensThroughAnyFileOfTheLineAndScansThemAll) {
    MakeStandardLine();
    line.Write();
    // The picked name is compared lowercased with the log's names.
    ASSERT_TRUE(reader.OpenDataSet(dir.file("001A1432.VMB")));
    ASSERT_TRUE(reader.ScanDataSet());
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(reader.Directory(), dir.path() + "/");
    EXPECT_EQ(reader.LineNumberText(), "001");
    EXPECT_EQ(reader.SelectedFileName(), "001a1432.vmb");
    EXPECT_EQ(reader.SelectedIndex(), 1);
    ASSERT_EQ(reader.FileCount(), 3);
    const std::string names[] = {"001_1432.vmb", "001a1432.vmb", "001b1432.vmb"};
    const int counts[] = {5, 4, 3};
    // Each first ping is the sum of the earlier counts: 0, then 0+5=5, then 5+4=9.
    const int firsts[] = {0, 5, 9};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reader.Files()[i].name, names[i]);
        EXPECT_EQ(reader.Files()[i].pingCount, counts[i]);
        EXPECT_EQ(reader.Files()[i].firstPing, firsts[i]);
    }
    // The selected file is index 1, so its first ping is 5.
    EXPECT_EQ(reader.FirstPingOfSelectedFile(), 5);
    EXPECT_EQ(reader.TotalPings(), 12);
    EXPECT_EQ(reader.FirstRecordNumber(), 100);
    EXPECT_EQ(reader.LastRecordNumber(), 111);
    // Fix numbers: 7 (source 2) and 9 (source 1); 8 has source 5 and 110's number is 0.
    EXPECT_TRUE(reader.FixNumbersPresent());
    EXPECT_EQ(reader.FirstFixNumber(), 7);
    EXPECT_EQ(reader.LastFixNumber(), 9);
    EXPECT_FALSE(reader.Huffman());
}

// With a single ping, the first and last record numbers are the same value. No fix numbers make
// the first fix number 0.
TEST_F(VmbDataSetTest, OnePingAndNoFixNumbersGiveEqualFirstAndLast) {
    line.AddFile();
    line.AddPing(LinePing(4242));
    line.Write();
    ASSERT_TRUE(OpenAndScan());
    EXPECT_EQ(reader.FirstRecordNumber(), 4242);
    EXPECT_EQ(reader.LastRecordNumber(), 4242);
    EXPECT_FALSE(reader.FixNumbersPresent());
    EXPECT_EQ(reader.FirstFixNumber(), 0);
}

TEST_F(VmbDataSetTest, RangeAcrossFilesContinuesAtEntryZeroOfTheNextFile) {
    MakeStandardLine();
    line.Write();
    ASSERT_TRUE(OpenAndScan());
    // Pings 3 and 4 are entries 3 and 4 of file 0, which has 5 pings. Pings 5 and 6 go on at
    // entries 0 and 1 of file 1.
    const auto got = Range(3, 4);
    ASSERT_EQ(got.size(), 4u);
    const int files[] = {0, 0, 1, 1};
    const int entries[] = {3, 4, 0, 1};
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].number, 3 + static_cast<int>(i));
        EXPECT_EQ(got[i].file, files[i]);
        EXPECT_EQ(got[i].entry, entries[i]);
        EXPECT_EQ(got[i].status, VmbPingStatus::Ok);
        EXPECT_EQ(got[i].record, line.files[files[i]].records[entries[i]]);
    }
}

TEST_F(VmbDataSetTest, EveryPingReadsBackAsWrittenWithItsSelector) {
    MakeStandardLine();
    line.Write();
    ASSERT_TRUE(OpenAndScan());
    const auto got = Range(0, 12);
    ASSERT_EQ(got.size(), 12u);
    for (const Delivered& d : got) {
        const auto& written = line.files[d.file].records[d.entry];
        EXPECT_EQ(d.record, written) << d.number;
        // The expected selector is the channel layout byte read from the record as it was written.
        const std::uint8_t layout = static_cast<std::uint8_t>(PingRecordView(written).Layout().channels);
        EXPECT_EQ(d.selector, layout) << d.number;
    }
    EXPECT_EQ(got[2].selector, 1);  // record 102, HF only
    EXPECT_EQ(got[7].selector, 2);  // record 107, LF only
}

TEST_F(VmbDataSetTest, AFilesIndexAloneGivesRecordAndFixNumbersAndAMissingFileFails) {
    MakeStandardLine();
    line.Write();
    ASSERT_TRUE(OpenAndScan());
    std::vector<std::string> seen;
    // The callback gets the data-set ping number and the decoded index entry. For file 0 these are
    // pings 0 to 4.
    ASSERT_TRUE(reader.ReadFileIndex(0, [&](int ping, const VmbIndexEntry& e) {
        seen.push_back(std::to_string(ping) + ":" + std::to_string(e.recordNumber) + "/" +
                       std::to_string(e.eventNumber));
    }));
    // Fix 7 (source 2) is kept; source 5's number 8 is not a fix.
    EXPECT_EQ(seen, (std::vector<std::string>{"0:100/0", "1:101/7", "2:102/0", "3:103/0", "4:104/0"}));
    // File index 3 is past the three files, so the call fails.
    EXPECT_FALSE(reader.ReadFileIndex(3, [](int, const VmbIndexEntry&) {}));
    std::remove(line.FilePath(2).c_str());
    EXPECT_FALSE(reader.ReadFileIndex(2, [](int, const VmbIndexEntry&) {}));
    // The two failed calls together leave exactly one message, and the deleted file is the one
    // that produces a message.
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(VmbDataSetTest, RangesReachingPastTheLastPingStopThere) {
    MakeStandardLine();
    line.Write();
    ASSERT_TRUE(OpenAndScan());
    struct Case {
        int first, count;
        std::vector<int> numbers;
    };
    // A range is cut at ping 11, the last ping. A first ping of 12 or more, a negative first ping
    // or a count of 0 delivers nothing. The call still reports success in each case. Range {4, 2}
    // crosses from file 0 into file 1.
    const Case cases[] = {
        {10, 10, {10, 11}},
        {11, 1, {11}},
        {12, 5, {}},
        {-1, 3, {}},
        {0, 0, {}},
        {4, 2, {4, 5}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        std::vector<int> numbers;
        for (const auto& d : Range(c.first, c.count, &ok)) numbers.push_back(d.number);
        EXPECT_TRUE(ok);
        EXPECT_EQ(numbers, c.numbers) << c.first << "+" << c.count;
    }
}

TEST_F(VmbDataSetTest, ReadFilePingsCountsPingEntriesOnly) {
    // A foreign entry between pings does not shift the data-set numbering.
    line.AddFile();
    line.AddPing(LinePing(1));
    auto odd = MakePingRecord(LinePing(2));
    // Changing the first byte keeps the entry in the file's index but stops it from counting as a
    // ping.
    odd[0] = 0x11;
    line.AddRecord(odd);
    line.AddPing(LinePing(3));
    line.Write();
    ASSERT_TRUE(OpenAndScan());
    EXPECT_EQ(reader.TotalPings(), 2);
    const auto got = Range(1, 1);
    ASSERT_EQ(got.size(), 1u);
    // Data-set ping 1 is the third index entry, because the foreign entry at entry 1 is skipped.
    EXPECT_EQ(got[0].entry, 2);
    EXPECT_EQ(PingRecordView(got[0].record).RecordNumber(), 3);
}

TEST_F(VmbDataSetTest, FirstFileHeaderDecidesTheCoding) {
    MakeStandardLine();
    line.Write();
    // Only file 1 is rewritten with the Huffman header. The reader follows file 0's plain header,
    // so every record still reads back unchanged.
    line.WriteVmb(1, /*huffmanHeader=*/true);
    ASSERT_TRUE(OpenAndScan());
    EXPECT_FALSE(reader.Huffman());
    const auto got = Range(0, 12);
    ASSERT_EQ(got.size(), 12u);
    for (const Delivered& d : got) EXPECT_EQ(d.record, line.files[d.file].records[d.entry]);
}

TEST_F(VmbDataSetTest, HuffmanLineReadsBackEveryRecord) {
    CHuffman compressor(1);
    // The compressor is set before the pings are added, so every record is stored coded.
    line.CodeWith(&compressor);
    MakeStandardLine();
    line.Write();
    ASSERT_TRUE(OpenAndScan("001b1432.vmb"));
    EXPECT_TRUE(reader.Huffman());
    EXPECT_EQ(reader.TotalPings(), 12);
    EXPECT_EQ(reader.FirstFixNumber(), 7);
    EXPECT_EQ(reader.LastFixNumber(), 9);
    const auto got = Range(2, 8);
    ASSERT_EQ(got.size(), 8u);
    for (const Delivered& d : got) {
        EXPECT_EQ(d.status, VmbPingStatus::Ok) << d.number;
        EXPECT_EQ(d.record, line.files[d.file].records[d.entry]) << d.number;
        // The stored form must be shorter than the record, which shows that the record was really
        // coded.
        EXPECT_LT(line.files[d.file].stored[d.entry].size(), d.record.size()) << "stored coded";
    }
}

TEST_F(VmbDataSetTest, DamagedCodedBlocksAreFlaggedAndTheRestRead) {
    struct Case {
        const char* what;
        std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> damage;  // of the good block
        VmbPingStatus status;
    };
    const Case cases[] = {
        {"block without its end-of-stream code",
         [](std::vector<std::uint8_t> block) { return std::vector<std::uint8_t>(block.begin(), block.end() - 2); },
         VmbPingStatus::BlockIncomplete},
        {"count table with a run ending before it starts",
         [](std::vector<std::uint8_t> block) {
             // Bytes 0 and 1 of the block become 9 and 3: a run whose end (3) comes before its
             // start (9).
             block[0] = 9;
             block[1] = 3;
             return block;
         },
         VmbPingStatus::BlockBadCountTable},
        {"codes for more bytes than any record holds",
         [](std::vector<std::uint8_t>) {
             // Byte 0 has code 0 and the end of stream code 1: 6640 zero bits are 6640 bytes.
             std::vector<std::uint8_t> block = {0, 0, 1, 0};
             // The 830 zero bytes after the 4-byte table hold 830 × 8 = 6640 zero bits. That is
             // 6640 decoded bytes, more than kHuffmanMaxRecordLength.
             block.resize(4 + 830, 0);
             return block;
         },
         VmbPingStatus::BlockTooLong},
    };
    for (const Case& c : cases) {
        CHuffman compressor(1);
        // The fixture's line is reused for each case, so its files are cleared and a fresh
        // compressor is set before rebuilding.
        line.files.clear();
        line.CodeWith(&compressor);
        line.AddFile();
        line.AddPing(LinePing(1));
        const auto record = MakePingRecord(LinePing(2));
        // A separate compressor codes the middle record, so its good block can be damaged without
        // touching the line's own coding.
        CHuffman own(1);
        ASSERT_TRUE(own.CompressDataBuffer(record.data(), record.size()));
        // The record is stored with the damaged block while the plain record is kept, so the pings
        // around it can still be compared.
        line.AddRecord(record, c.damage(std::vector<std::uint8_t>(own.CodedData(), own.CodedData() + own.CodedLength())));
        line.AddPing(LinePing(3));
        line.Write();
        ASSERT_TRUE(OpenAndScan()) << c.what;
        const auto got = Range(0, 3);
        ASSERT_EQ(got.size(), 3u) << c.what;
        EXPECT_EQ(got[0].status, VmbPingStatus::Ok) << c.what;
        EXPECT_EQ(got[1].status, c.status) << c.what;
        // Even a damaged block delivers no more than kHuffmanMaxRecordLength bytes.
        EXPECT_LE(got[1].record.size(), kHuffmanMaxRecordLength) << c.what;
        EXPECT_EQ(got[2].status, VmbPingStatus::Ok) << c.what;
        EXPECT_EQ(got[2].record, line.files[0].records[2]) << c.what;
        // Damaged blocks are flagged only in the ping status. The reporter shows no message for
        // them.
        EXPECT_TRUE(messages.messages.empty()) << c.what;
    }
}

TEST_F(VmbDataSetTest, PartialLogEntryAtTheEndIsIgnored) {
    MakeStandardLine();
    line.Write();
    // The five appended bytes are less than one 13-byte log entry.
    test::WriteFileText(line.LogPath(), test::ReadBytes(line.LogPath()) + "001c1");
    ASSERT_TRUE(OpenAndScan());
    EXPECT_EQ(reader.FileCount(), 3);
    // LogSize counts every byte, partial entry included: 3 × 13 + 5 = 44. FileCount still counts
    // only whole entries.
    EXPECT_EQ(reader.LogSize(), 3u * 13 + 5);
    EXPECT_EQ(reader.TotalPings(), 12);
}

TEST_F(VmbDataSetTest, LogNamesWithoutTerminatingZeroStopAt13Bytes) {
    line.AddFile();
    line.AddPing(LinePing(1));
    // A 13-character name fills the whole log entry, so no zero follows it.
    line.files[0].name = "001_1432.vmbx";  // 13 characters, no room for the zero
    line.Write();
    // The log entry is the 13 bytes and nothing more.
    EXPECT_EQ(test::ReadBytes(line.LogPath()), "001_1432.vmbx");
    ASSERT_TRUE(OpenAndScan("001_1432.vmbx"));
    EXPECT_FALSE(reader.Files()[0].nameTerminated);
    EXPECT_EQ(reader.TotalPings(), 1);
}

TEST_F(VmbDataSetTest, OpeningAndScanningFailuresShowTheirMessages) {
    struct Case {
        const char* what;
        std::function<void(LineWriter&)> damage;
        std::string picked;
        std::string message;
    };
    const Case cases[] = {
        {"log missing", [](LineWriter& l) { std::filesystem::remove(l.LogPath()); }, "001_1432.vmb",
         std::string(vmb_message::kLogMissing)},
        {"picked file not in the log", [](LineWriter&) {}, "001_0000.vmb", std::string(vmb_message::kLogMismatch)},
        {"log too long for ping numbers to fit 32 bits",
         [](LineWriter& l) { std::filesystem::resize_file(l.LogPath(), (kVmbMaxDataSetFiles + 1) * kVmbLogEntrySize); },
         "001_1432.vmb", std::string(vmb_message::kLogNoMemory)},
        {"log cannot be opened",
         [](LineWriter& l) {
             std::filesystem::remove(l.LogPath());
             // A folder in the log's place exists but cannot be opened as a file.
             std::filesystem::create_directory(l.LogPath());
         },
         "001_1432.vmb", std::string(vmb_message::kLogOpenFailed)},
        {"log names a deleted file", [](LineWriter& l) { std::filesystem::remove(l.FilePath(1)); },
         "001_1432.vmb", std::string(vmb_message::kFileMissing)},
        {"file cannot be opened",
         [](LineWriter& l) {
             std::filesystem::remove(l.FilePath(2));
             std::filesystem::create_directory(l.FilePath(2));
         },
         "001_1432.vmb", std::string(vmb_message::kFileOpenFailed)},
        {"not a VMB file",
         [](LineWriter& l) {
             std::string b = FileBytes(l, 1);
             b[0] = 'X';
             RewriteFile(l, 1, b);
         },
         "001_1432.vmb", std::string(vmb_message::kNotVmbFile)},
        {"file shorter than the type mark", [](LineWriter& l) { RewriteFile(l, 2, "VM"); }, "001_1432.vmb",
         std::string(vmb_message::kNotVmbFile)},
        {"file cut inside its index", [](LineWriter& l) { RewriteFile(l, 1, FileBytes(l, 1).substr(0, 9000)); },
         "001_1432.vmb", "The end-of-file was reached."},
        {"file cut inside its header", [](LineWriter& l) { RewriteFile(l, 0, "VMB Q71"); }, "001a1432.vmb",
         "The end-of-file was reached."},
    };
    for (const Case& c : cases) {
        // A fresh folder and line per case keep one case's damage from reaching the next.
        TempDir caseDir;
        LineWriter caseLine(caseDir);
        BuildStandardLine(caseLine);
        caseLine.Write();
        c.damage(caseLine);
        // Messages are cleared so each case's list holds only its own text.
        messages.messages.clear();
        // Both steps are combined, so a failure in either one counts.
        const bool opened = reader.OpenDataSet(caseDir.file(c.picked)) && reader.ScanDataSet();
        EXPECT_FALSE(opened) << c.what;
        EXPECT_EQ(messages.messages, std::vector<std::string>{c.message}) << c.what;
    }
}

TEST_F(VmbDataSetTest, PathWithoutFolderFailsQuietly) {
    // A bare name with no folder fails and shows no message.
    EXPECT_FALSE(reader.OpenDataSet("001_1432.vmb"));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(VmbDataSetTest, FailedOpenLeavesNoDataSetOpen) {
    MakeStandardLine();
    line.Write();
    ASSERT_TRUE(OpenAndScan());
    // The failed open follows a successful scan. The rest of the test checks that the failed open
    // dropped the whole earlier data set.
    EXPECT_FALSE(reader.OpenDataSet(dir.file("001_0000.vmb")));
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.FileCount(), 0);
    EXPECT_FALSE(reader.ScanDataSet());
    // The callback fails the test if the reader delivers anything after the failed open.
    EXPECT_FALSE(reader.ReadPingRange(0, 1, [](const VmbPing&) { FAIL() << "no ping expected"; }));
}

TEST_F(VmbDataSetTest, FileGoneOrUnopenableAfterScanIsReportedWithItsPath) {
    MakeStandardLine();
    line.Write();
    ASSERT_TRUE(OpenAndScan());
    std::filesystem::remove(line.FilePath(1));
    // The range reaches file 1 at ping 5, where the removed file gives the status message with its
    // full path.
    EXPECT_FALSE(reader.ReadPingRange(3, 4, [](const VmbPing&) {}));
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Unable to get status for " + line.FilePath(1)});

    messages.messages.clear();
    // A folder now stands where file 1 was, so its status can be read but the file cannot be
    // opened.
    std::filesystem::create_directory(line.FilePath(1));
    EXPECT_FALSE(reader.ReadFilePings(1, 4, 0, [](const VmbPing&) {}));
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Unable to open " + line.FilePath(1)});
}

TEST_F(VmbDataSetTest, FileCutAfterScanEndsTheReadWithTheEndOfFileText) {
    MakeStandardLine();
    line.Write();
    ASSERT_TRUE(OpenAndScan());
    // The cut happens after the scan, so the failure only shows when the records are read.
    Rewrite(0, Bytes(0).substr(0, 100));
    EXPECT_FALSE(reader.ReadPingRange(0, 3, [](const VmbPing&) {}));
    EXPECT_EQ(messages.messages, std::vector<std::string>{"The end-of-file was reached."});
}

TEST_F(VmbDataSetTest, PingsWithImpossibleExtentsAreDeliveredAsDamagedAndTheRestRead) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        std::map<int, VmbExtentStatus> damaged;  // pings of file 0 and why; the others read whole
    };
    const std::size_t recordSize = MakePingRecord(LinePing(100)).size();
    // offsetOf gives where entry e's record starts if each record is recordSize bytes long.
    const auto offsetOf = [&](std::size_t e) {
        return static_cast<std::uint32_t>(kVmbFirstRecordOffset + e * recordSize);
    };
    const Case cases[] = {
        {"offsets backwards",
         [&](std::string& b) { test::PutU32(b, test::EntryAt(3) + 4, offsetOf(1)); },
         // Entry 3 now runs from record 1 to record 4: three records, longer than any record.
         {{2, VmbExtentStatus::NextOffsetBackwards}, {3, VmbExtentStatus::TooLong}}},
        {"offset past the end",
         [&](std::string& b) { test::PutU32(b, test::EntryAt(4) + 4, 0x7FFFFFFF); },
         {{3, VmbExtentStatus::RunsPastEnd}, {4, VmbExtentStatus::OffsetPastEnd}}},
        {"offset into the index",
         [&](std::string& b) { test::PutU32(b, test::EntryAt(0) + 4, 40); },
         {{0, VmbExtentStatus::OffsetBeforeRecords}}},
        {"last record too long", [&](std::string& b) { b.append(7000, '\0'); }, {{4, VmbExtentStatus::TooLong}}},
    };
    for (const Case& c : cases) {
        MakeStandardLine();
        line.Write();
        std::string bytes = Bytes(0);
        c.damage(bytes);
        Rewrite(0, bytes);
        ASSERT_TRUE(OpenAndScan()) << c.what;
        const auto got = Range(0, 12);
        ASSERT_EQ(got.size(), 12u) << c.what;
        for (const Delivered& d : got) {
            const auto damaged = c.damaged.find(d.number);
            if (damaged != c.damaged.end()) {
                EXPECT_EQ(d.status, VmbPingStatus::BadExtent) << c.what << " ping " << d.number;
                EXPECT_EQ(d.extent, damaged->second) << c.what << " ping " << d.number;
                // A ping with a bad extent is still delivered in its place, with status BadExtent
                // and an empty record.
                EXPECT_TRUE(d.record.empty()) << c.what;
            } else {
                EXPECT_EQ(d.status, VmbPingStatus::Ok) << c.what << " ping " << d.number;
                EXPECT_EQ(d.record, line.files[d.file].records[d.entry]) << c.what << " ping " << d.number;
            }
        }
        EXPECT_TRUE(messages.messages.empty()) << c.what;
        // The files are cleared so the next case's MakeStandardLine builds three files, not six.
        line.files.clear();
    }
}

TEST_F(VmbDataSetTest, EmptyFilesAndEmptyLogsReadAsNoPings) {
    line.AddFile();
    line.AddFile();
    line.AddPing(LinePing(1));
    line.Write();
    ASSERT_TRUE(OpenAndScan());
    // An empty first file counts 0 pings, so file 1 starts at ping 0 and the only ping delivered
    // comes from it.
    EXPECT_EQ(reader.Files()[0].pingCount, 0);
    EXPECT_EQ(reader.Files()[1].firstPing, 0);
    const auto got = Range(0, 5);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].file, 1);

    // Once the log is empty, the picked file no longer matches any log entry, so the open fails
    // with the mismatch message.
    test::WriteFileText(line.LogPath(), "");
    EXPECT_FALSE(reader.OpenDataSet(dir.file("001_1432.vmb")));
    EXPECT_EQ(messages.messages.back(), vmb_message::kLogMismatch);
}

TEST_F(VmbDataSetTest, ReportFileExceptionShowsTheTextOfTheCause) {
    struct Case {
        int cause;
        bool goOn;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {0, true, {}},
        {13, false, {"The disk is full"}},
        {14, false, {"The end-of-file was reached."}},
        {99, false, {}},  // outside the table: nothing shown, still a failure
    };
    for (const Case& c : cases) {
        messages.messages.clear();
        // ReportFileException returns whether reading may go on. Cause 0 goes on silently, and
        // causes 13 and 14 show their texts. Cause 99 is outside the table, so it fails and shows
        // nothing.
        EXPECT_EQ(reader.ReportFileException(FileError{static_cast<FileErrorCause>(c.cause), 0}), c.goOn) << c.cause;
        EXPECT_EQ(messages.messages, c.shown) << c.cause;
    }
}

}  // namespace
}  // namespace velmora
