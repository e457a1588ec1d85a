// A full disk (or a broken one) at each place where a line file is written:
// the messages, and files left closed, read-only and readable.

#include "bathyra/recording/recent_depths.h"
#include "bathyra/recording/recording_messages.h"
#include "recording_rig.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

namespace msg = recording_message;

// The system's own error texts; each case expects one of them to come first, ahead of the
// recording message that explains what stopped.
const std::string kDiskFull = "The disk is full";
const std::string kHardware = "There was a hardware error accessing disk";

// Size of one ping record as built from RigPing, with no compression; the tests add these sizes to
// place a byte limit between two records.
std::size_t RecordSize(std::uint16_t recordNumber) { return MakePingRecord(RigPing(recordNumber)).size(); }

// Each fault here hits while the line is starting, so Start must fail and the folder must end up
// empty, including any file made before the fault.
TEST(DiskFull, BinaryFilesAtStart) {
    struct Case {
        const char* name;
        FileFault fault;
        std::vector<std::string> messages;
    };
    // As these cases use it, a fault names a file, the cause its opening meets, and a byte count
    // its writes cannot pass; a fourth field, HardIO here, turns the full-disk text into the
    // hardware one.
    const Case cases[] = {
        {"log entry", {"001_vmb.log", FileErrorCause::None, 5},
         {kDiskFull, std::string(msg::kLogWriteFailed), std::string(msg::kAborting)}},
        {"header", {"001_1432.vmb", FileErrorCause::None, 20},
         {kDiskFull, std::string(msg::kBinaryDiskFull), std::string(msg::kAborting)}},
        {"index", {"001_1432.vmb", FileErrorCause::None, 4000, FileErrorCause::HardIO},
         {kHardware, std::string(msg::kBinaryDiskFull), std::string(msg::kAborting)}},
        {"log cannot be made", {"001_vmb.log", FileErrorCause::AccessDenied},
         {std::string(msg::kBinaryLogOpenFailed), std::string(msg::kAborting)}},
        {"file cannot be made", {"001_1432.vmb", FileErrorCause::AccessDenied},
         {std::string(msg::kBinaryFileOpenFailed), std::string(msg::kAborting)}},
    };
    for (const Case& c : cases) {
        RecordingRig rig;
        rig.faults.Add(c.fault);
        EXPECT_FALSE(rig.Start({.binary = true})) << c.name;
        EXPECT_EQ(rig.Messages(), c.messages) << c.name;
        EXPECT_TRUE(rig.FileNames().empty()) << c.name;
    }
}

// The data file must end after the last record that fitted whole, closed, read-only and still a
// sound data set; the same checks run with and without compression.
TEST(DiskFull, BinaryRecordEndsTheFileWithTheRecordsBefore) {
    for (const bool compress : {false, true}) {
        RecordingRig rig;
        // Room for the header part, pings 1 and 2, and 100 bytes more, so the first write that can
        // fail comes after the second record.
        const std::uint64_t limit = kVmbFirstRecordOffset + RecordSize(1) + RecordSize(2) + 100;
        // Compressed records are not RecordSize bytes long, so the compressed case gets a fixed
        // 3000 bytes past the first record instead.
        rig.faults.Add({"001_1432.vmb", FileErrorCause::None, compress ? kVmbFirstRecordOffset + 3000 : limit});
        ASSERT_TRUE(rig.Start({.binary = true, .compress = compress}));
        std::vector<std::vector<std::uint8_t>> recorded;
        std::uint16_t n = 1;
        // Pings go in until the first message; a record is kept only if its own write raised none,
        // so `recorded` stops just before the ping that found the disk full. The cap of 100 ends
        // the loop if no fault ever fires.
        while (rig.Messages().empty() && n < 100) {
            auto record = rig.Ping(n++);
            if (rig.Messages().empty()) recorded.push_back(std::move(record));
        }
        EXPECT_EQ(rig.Messages(), (std::vector<std::string>{kDiskFull, std::string(msg::kBinaryDiskFull)}));
        EXPECT_FALSE(rig.Files().BinaryFileOpen());
        EXPECT_TRUE(IsReadOnly(rig.Path("001_1432.vmb")));
        rig.Ping(n);  // not stored: no file is open
        // EndLine finishes the log; only from then on is the log read-only, while the data file
        // already was.
        rig.writers.EndLine();
        EXPECT_TRUE(IsReadOnly(rig.Path("001_vmb.log")));
        // At least one record must have fitted, or the data set check below would pass on an empty
        // set.
        EXPECT_GE(recorded.size(), 1u);
        // The file must read back as exactly the kept records, so the failed record left no
        // partial bytes behind.
        ExpectDataSet(rig.Path("001_1432.vmb"), recorded);
    }
}

// After 512 pings the first file is full and ping 513 needs the second file; a fault there ends
// binary recording for the rest of the line.
TEST(DiskFull, NextBinaryFileOfTheLine) {
    struct Case {
        const char* name;
        FileFault fault;
        std::vector<std::string> messages;
    };
    // A limit of 0 leaves the second file no room for its header; 13 bytes of log hold exactly the
    // first file's entry, since each entry takes 13 bytes, but not the second's.
    const Case cases[] = {
        {"header of the second file", {"001a1432.vmb", FileErrorCause::None, 0},
         {kDiskFull, std::string(msg::kBinaryDiskFull)}},
        {"log entry of the second file", {"001_vmb.log", FileErrorCause::None, 13},
         {kDiskFull, std::string(msg::kLogWriteFailed)}},
    };
    for (const Case& c : cases) {
        RecordingRig rig;
        rig.faults.Add(c.fault);
        ASSERT_TRUE(rig.Start({.binary = true}));
        std::vector<std::vector<std::uint8_t>> recorded;
        for (std::uint16_t n = 1; n <= 512; ++n) recorded.push_back(rig.Ping(n));
        rig.Ping(513);
        EXPECT_EQ(rig.Messages(), c.messages) << c.name;
        // Binary recording of the line has ended: the log is finished at once.
        EXPECT_FALSE(rig.Files().BinaryLogOpen()) << c.name;
        // The second file is not left behind, whichever of its writes failed.
        EXPECT_EQ(rig.FileNames(), (std::vector<std::string>{"001_1432.vmb", "001_vmb.log"})) << c.name;
        for (const auto& name : rig.FileNames()) EXPECT_TRUE(IsReadOnly(rig.Path(name))) << name;
        rig.writers.EndLine();
        // The first file still holds all 512 pings.
        ExpectDataSet(rig.Path("001_1432.vmb"), recorded);
    }
}

TEST(DiskFull, AsciiFiles) {
    {
        RecordingRig rig;
        // With a limit of 0, the ASCII log's first entry fails, and that aborts the start even
        // though binary was chosen too.
        rig.faults.Add({"001_vma.log", FileErrorCause::None, 0});
        EXPECT_FALSE(rig.Start({.binary = true, .ascii = true}));
        EXPECT_EQ(rig.Messages(), (std::vector<std::string>{kDiskFull, std::string(msg::kLogWriteFailed),
                                                             std::string(msg::kAborting)}));
        EXPECT_TRUE(rig.FileNames().empty());
    }
    {
        RecordingRig rig;
        DepthStringItems items;
        items.Set(DepthItem::RecordNumber, true);
        rig.Files().SetDepthStringItems(items);  // 7 bytes a line
        // 23 bytes: three 7-byte lines fit, plus 2 bytes of the fourth, so the fourth ping's write
        // fails and the file is cut back to the 21 bytes of whole lines.
        rig.faults.Add({"001_1432.vma", FileErrorCause::None, 7 * 3 + 2});
        ASSERT_TRUE(rig.Start({.ascii = true}));
        // Ping 5 comes after the file has closed and must add nothing.
        for (std::uint16_t n = 1; n <= 5; ++n) rig.Ping(n);
        EXPECT_EQ(rig.Messages(), (std::vector<std::string>{kDiskFull, std::string(msg::kAsciiDiskFull)}));
        EXPECT_FALSE(rig.Files().AsciiFileOpen());
        EXPECT_TRUE(IsReadOnly(rig.Path("001_1432.vma")));
        rig.writers.EndLine();
        EXPECT_EQ(ReadFileText(rig.Path("001_1432.vma")), "00001\r\n00002\r\n00003\r\n");
        EXPECT_TRUE(IsReadOnly(rig.Path("001_vma.log")));
        // The cut file is still listed in the log.
        EXPECT_EQ(LogNames(rig.Path("001_vma.log")), std::vector<std::string>{"001_1432.vma"});
    }
}

// Each case faults only the LF file or its log; the HF channel, which has no fault, must record
// all five traces regardless.
TEST(DiskFull, SegYFiles) {
    struct Case {
        const char* name;
        FileFault fault;
        std::vector<std::string> messages;
        std::uint32_t tracesKept;  // in L001_001.sgy; 0: the file is gone
        bool logged = true;        // L001_001.sgy is in the log
        bool stillOpen = false;    // recording into L001_001.sgy went on
    };
    // One trace as written: a 240-byte trace header and 100 two-byte samples, 440 bytes in all.
    const std::uint64_t trace = 240 + 2 * 100;
    // 1000 bytes is less than the 3600-byte file header, so that file is removed and never logged;
    // 3600 + 2 * 440 + 10 lets two traces fit and fails the third, so the file is cut back to 4480
    // bytes.
    const Case cases[] = {
        {"file header", {"L001_001.sgy", FileErrorCause::None, 1000}, {kDiskFull, std::string(msg::kSegYDiskFull)}, 0},
        {"third trace", {"L001_001.sgy", FileErrorCause::None, 3600 + 2 * trace + 10},
         {kDiskFull, std::string(msg::kSegYDiskFull)}, 2},
        {"third trace, broken disk", {"L001_001.sgy", FileErrorCause::None, 3600 + 2 * trace + 10, FileErrorCause::HardIO},
         {kHardware, std::string(msg::kSegYDiskFull)}, 2},
        // Only the log is short: the file keeps every trace.
        {"log entry", {"L001_sgy.log", FileErrorCause::None, 0}, {kDiskFull, std::string(msg::kLogWriteFailed)}, 5,
         false, true},
    };
    for (const Case& c : cases) {
        RecordingRig rig;
        rig.faults.Add(c.fault);
        ASSERT_TRUE(rig.Start({.segY = true}));
        // One LF and one HF block per trace, five traces each.
        for (int t = 0; t < 5; ++t) {
            rig.Carrier(true, t, 100);
            rig.Carrier(false, t, 100);
        }
        EXPECT_EQ(rig.Messages(), c.messages) << c.name;
        EXPECT_EQ(rig.writers.LfSegYSubs().FileOpen(), c.stillOpen) << c.name;
        rig.writers.EndLine();
        if (c.tracesKept == 0) {
            EXPECT_FALSE(rig.Exists("L001_001.sgy")) << c.name;
            EXPECT_TRUE(LogNames(rig.Path("L001_sgy.log")).empty()) << c.name;
        } else {
            // Whole traces only: a trace cut short by the fault leaves none of its bytes.
            EXPECT_EQ(rig.Size("L001_001.sgy"), 3600 + c.tracesKept * trace) << c.name;
            EXPECT_EQ(LogNames(rig.Path("L001_sgy.log")),
                      c.logged ? std::vector<std::string>{"L001_001.sgy"} : std::vector<std::string>{})
                << c.name;
        }
        // The HF channel went on.
        EXPECT_EQ(rig.Size("H001_001.sgy"), 3600 + 5 * trace) << c.name;
        // Every file left, including a file that was still recording, is read-only once the line
        // has ended.
        for (const auto& name : rig.FileNames()) EXPECT_TRUE(IsReadOnly(rig.Path(name))) << name;
    }
}

// A failed write of the recent depths file gives one message, closes that file, and the next
// rotation starts a working file again.
TEST(DiskFull, RecentDepthsWriteIsReportedOnceAndProcessingGoesOn) {
    TempDir dir;
    ScriptedHost host;
    host.SetNow(At(14, 5));
    FileFaults faults;
    // 40 bytes: one 30-byte line fits, and the second line would cross the limit.
    faults.Add({"s2001032_1405.dat", FileErrorCause::None, 40});
    RecentDepthsFile file(host, &faults);
    file.SetStoragePath(dir.path());
    ASSERT_TRUE(file.Open());
    const auto record = MakePingRecord(RigPing(1));
    for (int i = 0; i < 5; ++i) file.WritePing(PingRecordView(record));
    // Five writes, one message: after the failed write the file is closed, so the later writes do
    // nothing.
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{kDiskFull});
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadFileText(dir.file("s2001032_1405.dat")).size(), 30u);  // whole lines only
    // The next rotation opens a new file and logging goes on.
    host.SetNow(At(14, 8));
    // At 14:08 the rotation opens a file with a new name from the clock, and no fault is set for
    // that name.
    file.Rotate(true);
    file.WritePing(PingRecordView(record));
    // Record 1 from RigPing: time 14:32:01.007, LF depth 11.0 + 0.25, HF depth 10.0 + 0.25.
    EXPECT_EQ(ReadFileText(dir.file("s2001032_1408.dat")), "143201.007,LF,11.25,HF,10.25\r\n");
}

}  // namespace
}  // namespace velmora::test
