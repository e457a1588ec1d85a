/*
 * Checks the ASCII depth-string files of a recorded line: one text line per ping in a .vma file
 * named by line number and opening time, plus a log that names each file. Both are made read-only
 * when the line ends. A string that would carry a file past kMaxVmaFileSize starts a new file,
 * named with the minute then current, and the log lists it too.
 */
#include "bathyra/recording/recording_messages.h"
#include "recording_rig.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using enum DepthItem;

DepthStringItems Items(std::initializer_list<DepthItem> chosen, std::string preamble = {}) {
    DepthStringItems items;
    for (DepthItem item : chosen) items.Set(item, true);
    items.preamble = std::move(preamble);
    return items;
}

TEST(AsciiLineFiles, OneDepthStringPerPingAndALog) {
    RecordingRig rig;
    rig.Files().SetDepthStringItems(Items({VmrHeader, RecordNumber, Date, HfDepth2, Checksum}));
    // The Julian sounder date of day 32 of 2001 prints as J0322001. The LF-only second ping has no
    // HF depth, so 00000.00 is written for it.
    rig.Files().SetSounderDate(SounderDate{true, 32, 2, 2001});
    ASSERT_TRUE(rig.Start({.ascii = true}));
    rig.Ping(RigPing(1));
    rig.Ping(RigPing(2, ChannelLayout::LfOnly));
    EXPECT_FALSE(IsReadOnly(rig.Path("001_1432.vma")));
    rig.writers.EndLine();

    EXPECT_EQ(rig.FileNames(), (std::vector<std::string>{"001_1432.vma", "001_vma.log"}));
    EXPECT_EQ(LogNames(rig.Path("001_vma.log")), std::vector<std::string>{"001_1432.vma"});
    EXPECT_EQ(ReadFileText(rig.Path("001_1432.vma")),
              "$PVMR99,00001,J0322001,00010.25*64\r\n"
              "$PVMR99,00002,J0322001,00000.00*61\r\n");
    EXPECT_TRUE(IsReadOnly(rig.Path("001_1432.vma")));
    EXPECT_TRUE(IsReadOnly(rig.Path("001_vma.log")));
    EXPECT_TRUE(rig.Messages().empty());
}

TEST(AsciiLineFiles, AStringThatWouldPassTheSizeLimitGoesIntoANewFile) {
    RecordingRig rig;
    // Lines of 255 + 1 + 5 + 2 = 263 bytes.
    rig.Files().SetDepthStringItems(Items({UserPreamble, RecordNumber}, std::string(255, 'x')));
    ASSERT_TRUE(rig.Start({.ascii = true}));
    const std::uint64_t lineLength = 263;
    // kMaxVmaFileSize / 263 whole strings fit. Ping 9 comes next and would pass the limit, so it
    // goes to 001_1502.vma, opened at the new time, while 001_1432.vma keeps exactly fitting × 263
    // bytes.
    const std::uint64_t fitting = kMaxVmaFileSize / lineLength;  // 5542 lines
    for (std::uint64_t n = 0; n < fitting; ++n) rig.Ping(static_cast<std::uint16_t>(n));
    EXPECT_EQ(rig.Size("001_1432.vma"), fitting * lineLength);
    rig.host.SetNow(At(15, 2));
    rig.Ping(9);
    rig.writers.EndLine();

    EXPECT_EQ(rig.Size("001_1432.vma"), fitting * lineLength);
    EXPECT_EQ(ReadFileText(rig.Path("001_1502.vma")), std::string(255, 'x') + ",00009\r\n");
    EXPECT_EQ(LogNames(rig.Path("001_vma.log")), (std::vector<std::string>{"001_1432.vma", "001_1502.vma"}));
    EXPECT_TRUE(IsReadOnly(rig.Path("001_1432.vma")));
    EXPECT_TRUE(IsReadOnly(rig.Path("001_1502.vma")));
}

// With no item chosen, each ping still writes its CRLF end, two bytes per ping.
TEST(AsciiLineFiles, NoItemGivesEmptyLines) {
    RecordingRig rig;
    rig.Files().SetDepthStringItems(DepthStringItems{});
    ASSERT_TRUE(rig.Start({.ascii = true}));
    rig.Ping(1);
    rig.Ping(2);
    rig.writers.EndLine();
    EXPECT_EQ(ReadFileText(rig.Path("001_1432.vma")), "\r\n\r\n");
}

}  // namespace
}  // namespace velmora::test
