/*
 * Checks the binary .vmb files of a recorded line, with and without Huffman compression. A file
 * holds 512 records; the next ping opens a new file named with the current minute. Further files
 * within one minute take a to z in place of the underscore, and a 28th is refused. Each file
 * starts with a signature text and a table of 32-byte entries giving each record's offset. Files
 * and the .vmb log become read-only when they are finished.
 */
#include "bathyra/recording/recording_messages.h"
#include "recording_rig.h"

#include "common/byte_order.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

namespace msg = recording_message;

TEST(BinaryLineFiles, The513thPingOpensANewFileNamedWithThatMinute) {
    for (const bool compress : {false, true}) {
        RecordingRig rig;
        ASSERT_TRUE(rig.Start({.binary = true, .compress = compress}));
        std::vector<std::vector<std::uint8_t>> recorded;
        for (std::uint16_t n = 1; n <= 512; ++n) recorded.push_back(rig.Ping(n));
        EXPECT_EQ(rig.Files().RecordCount(), 512u);
        EXPECT_TRUE(rig.Exists("001_1432.vmb"));
        EXPECT_FALSE(IsReadOnly(rig.Path("001_1432.vmb")));  // still being written
        rig.host.SetNow(At(14, 33));
        // Ping 513 is the first that does not fit. At 14:33 it opens 001_1433.vmb and the count
        // restarts at 1. The finished file turns read-only, while the log stays writable as the
        // line goes on.
        recorded.push_back(rig.Ping(513));
        EXPECT_EQ(rig.Files().RecordCount(), 1u);
        EXPECT_TRUE(IsReadOnly(rig.Path("001_1432.vmb")));
        EXPECT_FALSE(IsReadOnly(rig.Path("001_vmb.log")));
        rig.writers.EndLine();

        EXPECT_EQ(rig.FileNames(), (std::vector<std::string>{"001_1432.vmb", "001_1433.vmb", "001_vmb.log"}));
        EXPECT_EQ(LogNames(rig.Path("001_vmb.log")), (std::vector<std::string>{"001_1432.vmb", "001_1433.vmb"}));
        for (const auto& name : rig.FileNames()) EXPECT_TRUE(IsReadOnly(rig.Path(name))) << name;
        ExpectDataSet(rig.Path("001_1433.vmb"), recorded);
        EXPECT_TRUE(rig.Messages().empty());
    }
}

TEST(BinaryLineFiles, FilesOfOneMinuteStepTheLetterUpToZ) {
    RecordingRig rig;
    ASSERT_TRUE(rig.Start({.binary = true}));
    std::vector<std::string> made = {"001_1432.vmb"};
    // Each file closed and recreated within the minute 14:32 takes the next letter: 001a1432.vmb
    // up to 001z1432.vmb, 27 files with the first.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        rig.Files().CloseBinaryFile();
        ASSERT_TRUE(rig.Files().CreateNewBinaryFile()) << letter;
        made.push_back(std::string("001") + letter + "1432.vmb");
        EXPECT_EQ(rig.Files().BinaryFilePath(), rig.Path(made.back()));
    }
    EXPECT_EQ(made[1], "001a1432.vmb");
    // The 28th file of the minute is refused, and no file is made for it.
    rig.Files().CloseBinaryFile();
    EXPECT_FALSE(rig.Files().CreateNewBinaryFile());
    EXPECT_EQ(rig.Messages(), std::vector<std::string>{std::string(msg::kTooManyFiles)});
    EXPECT_EQ(rig.FileNames().size(), 28u);  // 27 files and the log
    EXPECT_EQ(LogNames(rig.Path("001_vmb.log")), made);
    // Later pings of the line are not stored; End Line finishes the log.
    rig.Ping(1);
    rig.writers.EndLine();
    EXPECT_TRUE(IsReadOnly(rig.Path("001_vmb.log")));
    ExpectDataSet(rig.Path("001_1432.vmb"), {});
}

TEST(BinaryLineFiles, AFileEndedAfterThreeRecords) {
    for (const bool compress : {false, true}) {
        RecordingRig rig;
        ASSERT_TRUE(rig.Start({.binary = true, .compress = compress}));
        // Records 20, 3 and 21 are fed to a second coder in the writer's order, so CodedLength
        // gives each stored length. Uncompressed, the stored length is the record size.
        CHuffman coder(1);  // a compressor of our own sees the same records in the same order
        std::vector<std::vector<std::uint8_t>> recorded;
        std::vector<std::size_t> storedLengths;
        for (std::uint16_t n : {20, 3, 21}) {  // 3 carries an event
            recorded.push_back(rig.Ping(RigPing(n, n == 21 ? ChannelLayout::LfOnly : ChannelLayout::Both)));
            ASSERT_TRUE(coder.CompressDataBuffer(recorded.back().data(), recorded.back().size()));
            storedLengths.push_back(compress ? coder.CodedLength() : recorded.back().size());
        }
        rig.writers.EndLine();

        const std::string bytes = ReadFileText(rig.Path("001_1432.vmb"));
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
        // c_str stops at the first zero byte, so only the signature text is compared; compressed
        // files add " Huffman".
        EXPECT_EQ(std::string(bytes.c_str()), compress ? "VMB Q71-58146 V2.01 Huffman" : "VMB Q71-58146 V2.01");
        // Entry e lies at 32 + 32e and holds its record offset as a little-endian u32 at +4. The
        // offsets start at kVmbFirstRecordOffset, and each is the previous one plus the previous
        // stored length. So the file ends at the third offset plus the third length.
        std::uint32_t offset = kVmbFirstRecordOffset;
        for (std::size_t e = 0; e < 3; ++e) {
            EXPECT_EQ(LoadU32LE(p + 32 + e * 32 + 4), offset) << e;
            offset += static_cast<std::uint32_t>(storedLengths[e]);
        }
        EXPECT_EQ(bytes.size(), offset);
        EXPECT_EQ(p[32 + 2 * 32 + 9], 2);                  // LF only
        EXPECT_EQ(LoadU16LE(p + 32 + 1 * 32 + 20), 3);     // event number of record 3
        // The unused entries between the third entry and the first record are all zero.
        for (std::size_t i = 32 + 3 * 32; i < kVmbFirstRecordOffset; ++i) ASSERT_EQ(p[i], 0) << i;
        ExpectDataSet(rig.Path("001_1432.vmb"), recorded);
    }
}

// A length above kPingBufferSize, a zero length and a null buffer are each refused, so only the
// first ping is counted and stored.
TEST(BinaryLineFiles, RecordsOfUnusableLengthAreNotStored) {
    RecordingRig rig;
    ASSERT_TRUE(rig.Start({.binary = true}));
    const std::vector<std::uint8_t> first = rig.Ping(1);
    std::vector<std::uint8_t> tooLong(kPingBufferSize + 1, 0xB2);
    rig.Files().RecordBinaryData(tooLong.data(), static_cast<std::uint16_t>(tooLong.size()));
    rig.Files().RecordBinaryData(first.data(), 0);
    rig.Files().RecordBinaryData(nullptr, 100);
    EXPECT_EQ(rig.Files().RecordCount(), 1u);
    rig.writers.EndLine();
    ExpectDataSet(rig.Path("001_1432.vmb"), {first});
}

TEST(BinaryLineFiles, SwitchingBinaryOffDuringALineFinishesItsFiles) {
    RecordingRig rig;
    ASSERT_TRUE(rig.Start({.binary = true}));
    const auto first = rig.Ping(1);
    // Turning binary off takes effect at the next ping. That ping closes the file and the log and
    // makes the log read-only, and ping 2 is not stored.
    rig.Settings().binary = false;
    rig.Ping(2);
    EXPECT_FALSE(rig.Files().BinaryFileOpen());
    EXPECT_FALSE(rig.Files().BinaryLogOpen());
    EXPECT_TRUE(IsReadOnly(rig.Path("001_vmb.log")));
    ExpectDataSet(rig.Path("001_1432.vmb"), {first});
}

TEST(BinaryLineFiles, DestroyingTheWritersFinishesALineStillRecorded) {
    TempDir dir;
    ScriptedHost host;
    host.SetNow(At(9, 5));
    CDataSubs data;
    std::vector<std::uint8_t> record;
    {
        LineFileWriters writers(host, data);
        writers.FileSubs().Settings().folder = dir.path() + "/";
        SetLineNumber(writers.FileSubs().Settings(), 12);
        ASSERT_TRUE(writers.StartLine(
            [&] {
                // Both formats are switched on inside the start callback, and the four files made
                // show they take effect for this line.
                writers.FileSubs().Settings().binary = true;
                writers.FileSubs().Settings().ascii = true;
                return true;
            },
            {}));
        record = MakePingRecord(RigPing(4));
        writers.FileSubs().RecordBinaryData(record);
    }
    for (const char* name : {"012_vmb.log", "012_0905.vmb", "012_vma.log", "012_0905.vma"}) {
        EXPECT_TRUE(IsReadOnly(dir.file(name))) << name;
    }
    ExpectDataSet(dir.file("012_0905.vmb"), {record});
}

}  // namespace
}  // namespace velmora::test
