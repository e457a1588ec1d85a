// The progress of a download and the chunks it sends, through the simulator.

#include "firmware_link_fixture.h"

namespace velmora::test {
namespace {

// The version line is 13 + 35 spaces + CR LF = 50 bytes, and each 48-Z line is also 50 bytes, so
// 19 of them bring the total to exactly 1000. That makes 20 chunks, each worth 50/1000 = 5%,
// giving the texts 5%, 10%, …, 100%.
TEST(DownloadProgress, ThousandBytesInFiftyCharacterLinesStepFivePercent) {
    FirmwareLink f;
    std::string tag = ";VERSION 4.30" + std::string(35, ' ') + "\r\n";
    while (tag.size() < 1000) tag += std::string(48, 'Z') + "\r\n";
    ASSERT_EQ(tag.size(), 1000u);
    ASSERT_TRUE(f.Download(ProcessorModule::Main, f.WriteTag("p.tag", tag)).ok);
    ASSERT_EQ(f.m_texts.size(), 20u);
    for (std::size_t i = 0; i < f.m_texts.size(); ++i) {
        EXPECT_EQ(f.m_texts[i], "Download " + std::to_string((i + 1) * 5) + "% complete...");
    }
}

// The ";VERSION 4.31" line with CR LF is the 15-byte first chunk. The 148-character line plus CR
// LF is 150 bytes and goes out as 99 and then 51. m_sent holds running totals, hence the
// differences.
TEST(DownloadProgress, LongLineGoesOutAs99And51) {
    FirmwareLink f;
    const std::string tag = ";VERSION 4.31\r\n" + std::string(148, 'L') + "\r\n";
    ASSERT_TRUE(f.Download(ProcessorModule::Main, f.WriteTag("l.tag", tag)).ok);
    ASSERT_EQ(f.m_sent.size(), 3u);
    EXPECT_EQ(f.m_sent[0], 15u);
    EXPECT_EQ(f.m_sent[1] - f.m_sent[0], 99u);
    EXPECT_EQ(f.m_sent[2] - f.m_sent[1], 51u);
    EXPECT_EQ(f.Link().Sounder().RunningVersion(), "4.31");
}

// The cases near UINT64_MAX show the percent does not overflow and rounds down: (2^63−1) of 2^64−1
// gives 49, not 50, and 999 of 1000 gives 99. An empty length counts as 100.
TEST(DownloadProgress, PercentStaysWithin64Bits) {
    struct Case {
        std::uint64_t sent, length;
        int percent;
    };
    for (const Case& c : {Case{0, 1000, 0}, Case{50, 1000, 5}, Case{999, 1000, 99}, Case{1000, 1000, 100},
                          Case{0, 0, 100}, Case{3'000'000'000ull, 6'000'000'000ull, 50},
                          Case{UINT64_MAX / 2, UINT64_MAX, 49}, Case{UINT64_MAX - 1, UINT64_MAX, 99}}) {
        EXPECT_EQ(DownloadPercent(c.sent, c.length), c.percent) << c.sent << "/" << c.length;
    }
    EXPECT_EQ(DownloadProgressText(50, 1000), "Download 5% complete...");
}

}  // namespace
}  // namespace velmora::test
