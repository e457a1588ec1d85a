// The headless client's command line and its read-back check.

#include "sernak/app/headless_command.h"
#include "serial/sentence_catalogue.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// FillSetFields writes the fields after the sentence number, in reply order, into the setup.
// Sentence 32's masks read as hex in either case, so "81,0f" gives 0x81 and 0x0F. Sentence 30's
// "1F3" gives 0x1F3.
TEST(HeadlessCommand, SetFieldsInReplyOrder) {
    SounderSetup s;
    std::string error;
    ASSERT_TRUE(FillSetFields(29, "1,2026,3,29", s, error)) << error;
    EXPECT_EQ(s.JulianDate, 1);
    EXPECT_EQ(s.Year, 2026);
    EXPECT_EQ(s.Month, 3);
    EXPECT_EQ(s.Day, 29);
    ASSERT_TRUE(FillSetFields(32, "81,0f", s, error)) << error;
    EXPECT_EQ(s.HfMuxCode, 0x81);
    EXPECT_EQ(s.LfMuxCode, 0x0F);
    ASSERT_TRUE(FillSetFields(30, "1,1F3,2,$SD,DBT", s, error)) << error;
    EXPECT_EQ(s.DepthLogFormatLSW, 0x1F3);
    EXPECT_STREQ(s.PreambleString.data(), "$SD,DBT");
    // A lone '-' where sentence 24 wants a number fails the fill. So does sentence 1 with no field
    // at all; neither stores zero.
    EXPECT_FALSE(FillSetFields(24, "1,1,1,-,1,1", s, error));
    EXPECT_FALSE(FillSetFields(1, "", s, error));
}

// A read-back text that differs only by trailing blanks counts as equal; any other difference does
// not.
TEST(HeadlessCommand, ReadBackToleratesPaddedTextsOnly) {
    SounderSetup sent;
    SounderSetup read;
    SetText(sent.VanityBanner, "SURVEY ONE");
    SetText(read.VanityBanner, "SURVEY ONE            ");
    EXPECT_TRUE(ReadBackMatches(21, sent, read));
    SetText(read.VanityBanner, "SURVEY TWO");
    EXPECT_FALSE(ReadBackMatches(21, sent, read));
    // Only what the sentence carries is compared: 32 characters of the banner.
    SetText(sent.VanityBanner, "0123456789012345678901234567890123");
    SetText(read.VanityBanner, "01234567890123456789012345678901");
    EXPECT_TRUE(ReadBackMatches(21, sent, read));
    // A format other than the configurable one carries its number alone.
    sent.DepthLogFlag = read.DepthLogFlag = 2;
    sent.DepthLogFormatLSW = 7;
    EXPECT_TRUE(ReadBackMatches(30, sent, read));
    sent.HfMuxCode = 0x81;
    read.HfMuxCode = 0x01;
    EXPECT_FALSE(ReadBackMatches(32, sent, read));
}

TEST(SetSentences, TextsCarryNoControlCharactersAndKeepTheirLimit) {
    SounderSetup s;
    SetText(s.UpperBanner1, "LINE 7\r\n$PVMR19,300,0,0\x1b");
    // Control characters are dropped but the text between them stays. So CR, LF and ESC vanish
    // while "$PVMR19,..." goes out inside the banner, not as a sentence of its own.
    EXPECT_EQ(FormatSetSentence(*FindSentence(26), s), "$PVMR26,LINE 7$PVMR19,300,0,0\r\n");
    SetText(s.VanityBanner, "\t0123456789012345678901234567890123456");
    EXPECT_EQ(FormatSetSentence(*FindSentence(21), s), "$PVMR21,01234567890123456789012345678901\r\n");
    s.DepthLogFlag = 1;
    s.DepthLogFormatLSW = 0xFFFE;
    s.DepthLogFormatMSW = 0;
    SetText(s.PreambleString, "$SDDBT,HF,,,,,,,,,,,");
    // The depth-log words go out as unpadded lowercase hex: 0xFFFE as "fffe", zero as "0". The
    // preamble is cut to its first 16 characters.
    EXPECT_EQ(FormatSetSentence(*FindSentence(30), s), "$PVMR30,1,fffe,0,$SDDBT,HF,,,,,,,\r\n");
    s.Value28a = 1;
    s.Value28b = 2;
    s.Value28c = 99;
    // Sentence 28 packs its three values as two digits each with no separator, so 1, 2 and 99
    // become "010299".
    EXPECT_EQ(FormatSetSentence(*FindSentence(28), s), "$PVMR28,010299\r\n");
    s.CorrectedOffset = -5;
    EXPECT_EQ(FormatSetSentence(*FindSentence(24), s), "$PVMR24,0,0,0,-5,0,0\r\n");
}

}  // namespace
}  // namespace velmora
