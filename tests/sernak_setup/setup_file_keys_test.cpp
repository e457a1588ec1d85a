// The setup file's keys: which are written for which sounder, the defaults
// and ranges applied on reading, and the cleaning of texts.

#include "sernak/core/setup_file_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace velmora {
namespace {

// The low flag word sets 0x0004, 0x0010, 0x0020, 0x0040 and 0x8000, and leaves 0x0001 clear.
// Written files therefore get every section the other tests check: printer, sounding setup,
// multiplexers, pinger and COM4.
constexpr SetupFileSounder kFullSounder{0x0004 | 0x0010 | 0x0020 | 0x0040 | 0x8000, true, true};

// A default setup is written into an empty IniFile, and the section names come back in the order
// they were written.
std::vector<std::string> SectionsWritten(const SetupFileSounder& sounder) {
    IniFile ini;
    WriteSetupKeys(SounderSetup{}, sounder, ini);
    return ini.SectionNames();
}

// The expected sections show how the flags select them. Bit 0x0001 set drops COM4, 0x0010 alone
// writes only the printer banners, and 0x0004 without 0x0010 writes the sounding sections with no
// printer keys. A false second field leaves out the Hf Controls section, and a clear 0x0040 leaves
// out the Lf Controls Mux Code key.
TEST(SetupFileKeys, SectionsFollowTheConnectedSounder) {
    // No printer, no sounding setup, COM4 absent: only the first group.
    EXPECT_EQ(SectionsWritten({0x0001, true, true}),
              (std::vector<std::string>{"Miscellaneous", "740 Com1", "740 Com2", "740 Com3", "Depth Format"}));
    // COM4 present.
    EXPECT_EQ(SectionsWritten({0, true, true}).back(), "740 Com4");
    // Printer without the sounding setup: the banners only.
    IniFile banners;
    WriteSetupKeys(SounderSetup{}, {0x0011, true, true}, banners);
    EXPECT_EQ(banners.KeyNames("Printer"),
              (std::vector<std::string>{"Vanity Banner", "Upper Banner 1", "Upper Banner 2"}));
    // Sounding setup without printer, LF only, no multiplexers, no pinger.
    IniFile sounding;
    WriteSetupKeys(SounderSetup{}, {0x0005, false, true}, sounding);
    EXPECT_FALSE(sounding.Find("Printer", "Paper on"));
    EXPECT_FALSE(sounding.Find("Hf Controls", "Tx Power"));
    EXPECT_TRUE(sounding.Find("Lf Controls", "Tx Power"));
    EXPECT_FALSE(sounding.Find("Lf Controls", "Mux Code"));
    EXPECT_FALSE(sounding.Find("Miscellaneous", "Pinger Mode"));
    EXPECT_TRUE(sounding.Find("Main Settings", "Gate Width"));
}

// Numbers are written in decimal, both the unsigned 0xFFFF (as 65535) and the negative offset (as
// -12). Sections and keys follow the table's order, starting with Miscellaneous.
TEST(SetupFileKeys, WrittenInTableOrderWithDecimalForms) {
    SounderSetup s;
    s.Units = 1;
    s.DepthLogFormatLSW = 1024;
    s.DepthLogFormatMSW = 0xFFFF;
    s.CorrectedOffset = -12;
    SetText(s.PreambleString, "ABC");
    IniFile ini;
    WriteSetupKeys(s, kFullSounder, ini);
    const std::string text = ini.Serialize();
    EXPECT_TRUE(text.starts_with("[Miscellaneous]\nWorking Units=1\nSync Mode=0\nTVG Mode=0\nPrimary Channel=0\n"
                                 "Pinger Mode=0\n[740 Com1]\nDevice Code=0\n"))
        << text;
    EXPECT_NE(text.find("Format Code LSW=1024\nFormat Code MSW=65535\nUser Preamble String=ABC\n"), std::string::npos);
    EXPECT_NE(text.find("Corrected Offset=-12\n"), std::string::npos);
    EXPECT_NE(text.find("[Lf Controls]"), std::string::npos);
}

// Writing into a parsed file keeps its comment and the unknown key Own, and replaces Log Rate
// where it already stands. Keys missing from the section are appended after the existing ones.
TEST(SetupFileKeys, SavingIntoAnExistingFileReplacesKeysInPlace) {
    IniFile ini;
    ini.Parse("; fleet A\n[Depth Format]\nLog Rate=7\nOwn=1\n");
    SounderSetup s;
    s.LogRate = 3;
    WriteSetupKeys(s, {0x0001, false, false}, ini);
    const std::string text = ini.Serialize();
    EXPECT_TRUE(text.starts_with("; fleet A\n[Depth Format]\nLog Rate=3\nOwn=1\nFormat Flag=0\n")) << text;
}

// A key absent from the file resets its field to the default, rather than keeping the value it
// had. This is unlike the out-of-range values tested further on, which keep the current value.
TEST(SetupFileKeys, MissingKeysTakeTheirDefaults) {
    IniFile ini;
    ini.Parse("[Miscellaneous]\nWorking Units=0\n");
    SounderSetup d;
    d.Range = 5, d.AutoPhase = 0, d.Phase = 4, d.MinDepth = 30, d.MaxDepth = 400, d.GateWidth = 50;
    d.Com1Baud = 4800, d.DepthLogFormatLSW = 3;
    ReadSetupKeys(ini, kFullSounder, d);
    EXPECT_EQ(d.Range, 0);
    EXPECT_EQ(d.AutoPhase, 1);
    EXPECT_EQ(d.Phase, 1);
    EXPECT_EQ(d.MinDepth, 0);
    EXPECT_EQ(d.MaxDepth, 12000);
    EXPECT_EQ(d.GateWidth, 10);
    EXPECT_EQ(d.Com1Baud, 19200);
    EXPECT_EQ(d.DepthLogFormatLSW, 1024);
    EXPECT_EQ(d.SoundSpeed, 1500);
    EXPECT_EQ(d.HfGain, 128);
}

// With bit 0x0010 clear, the Printer section is ignored and its fields keep their values. With
// 0x0004 set, Main Settings are still read.
TEST(SetupFileKeys, KeysOfAPartTheSounderLacksAreNeitherReadNorChanged) {
    IniFile ini;
    ini.Parse("[Printer]\nVanity Banner=FLEET\nPaper Speed=4\n[Main Settings]\nRange Code=3\n");
    SounderSetup d;
    d.PaperSpeed = 2;
    SetText(d.VanityBanner, "OWN");
    ReadSetupKeys(ini, {0x0005, true, false}, d);  // sounding setup, no printer
    EXPECT_EQ(d.PaperSpeed, 2);
    EXPECT_STREQ(d.VanityBanner.data(), "OWN");
    EXPECT_EQ(d.Range, 3);
}

// A value that fails to parse or falls outside its range leaves the field unchanged. The cases
// show Range accepting 0 to 8, the gain accepting 0 to 255, and a baud of 14400 being refused.
// Event number 99999 is accepted, but 4294967295 is refused.
TEST(SetupFileKeys, ValuesOutsideTheirRangeKeepTheCurrentValue) {
    struct Case {
        const char* file;
        std::int32_t SounderSetup::* field;
        std::int32_t current;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"[Main Settings]\nRange Code=9\n", &SounderSetup::Range, 4, 4},
        {"[Main Settings]\nRange Code=8\n", &SounderSetup::Range, 4, 8},
        {"[Main Settings]\nRange Code=abc\n", &SounderSetup::Range, 4, 4},
        {"[740 Com1]\nBaud Rate=14400\n", &SounderSetup::Com1Baud, 9600, 9600},
        {"[740 Com3]\nBaud Rate=38400\n", &SounderSetup::Com3Baud, 9600, 38400},
        {"[Hf Controls]\nRx Gain=256\n", &SounderSetup::HfGain, 7, 7},
        {"[Hf Controls]\nRx Gain=-1\n", &SounderSetup::HfGain, 7, 7},
        {"[Event Marks]\nInitial Number=4294967295\n", &SounderSetup::EventNumber, 12, 12},
        {"[Event Marks]\nInitial Number=99999\n", &SounderSetup::EventNumber, 12, 99999},
        {"[Event Marks]\nAuto Event Interval=10000\n", &SounderSetup::EventMarkInterval, 30, 30},
        // Unit-dependent ranges use the file's units: 1700 m/s is fine, 5000 ft/s too.
        {"[Miscellaneous]\nWorking Units=0\n[BarCheck]\nSound Speed=5000\n", &SounderSetup::SoundSpeed, 1490, 1490},
        {"[Miscellaneous]\nWorking Units=1\n[BarCheck]\nSound Speed=5000\n", &SounderSetup::SoundSpeed, 1490, 5000},
        {"[Miscellaneous]\nWorking Units=2\n[Hf Controls]\nTx Blank=1641\n", &SounderSetup::HfTxBlank, 9, 9},
        {"[Miscellaneous]\nWorking Units=1\n[Hf Controls]\nTx Blank=9843\n", &SounderSetup::HfTxBlank, 9, 9843},
        {"[Main Settings]\nPhase Code=8\n", &SounderSetup::Phase, 2, 2},  // 1..7 without bit 0x2000
    };
    for (const Case& c : cases) {
        SounderSetup d;
        d.*c.field = c.current;
        // The lambda builds and parses a fresh IniFile, so each case reads only its own text.
        ReadSetupKeys([&] { IniFile i; i.Parse(c.file); return i; }(), kFullSounder, d);
        EXPECT_EQ(d.*c.field, c.expected) << c.file;
    }
    SounderSetup d;
    IniFile ini;
    ini.Parse("[Main Settings]\nPhase Code=200\n");
    // Once bit 0x2000 is set, a phase of 200 is accepted, well past the 1 to 7 allowed without it.
    ReadSetupKeys(ini, {kFullSounder.flagsLow | 0x2000, true, true}, d);
    EXPECT_EQ(d.Phase, 200);
}

// The preamble is cut to 16 characters. UTF-8 is converted to Latin-1, and a character with no
// Latin-1 form becomes '?'. Bytes that are not valid UTF-8 are read as CP1252, and control
// characters are dropped.
TEST(SetupFileKeys, TextsAreCutCleanedAndLatin1) {
    IniFile ini;
    ini.Parse("[Depth Format]\nUser Preamble String=ABCDEFGHIJKLMNOPQRST\n"
              "[Printer]\nVanity Banner=Caf\xC3\xA9 \xE2\x82\xAC\n"
              "Upper Banner 1=R\xE9sum\xE9 \x80 x\x01y\x7F\n");
    SounderSetup d;
    ReadSetupKeys(ini, kFullSounder, d);
    EXPECT_STREQ(d.PreambleString.data(), "ABCDEFGHIJKLMNOP");           // 20 characters load as 16
    EXPECT_STREQ(d.VanityBanner.data(), "Caf\xE9 ?");                       // UTF-8 to Latin-1
    EXPECT_STREQ(d.UpperBanner1.data(), "R\xE9sum\xE9 ? xy");               // CP1252, controls dropped
    // A limit counts the bytes that go out.
    EXPECT_EQ(SetupTextToLatin1(std::string(40, '\xE9'), 32).size(), 32u);
    EXPECT_EQ(SetupTextToLatin1("A\r\n$PVMR04,8\r\n", 79), "A$PVMR04,8");
}

// Section and key names match regardless of case, spaces and tabs around names and values are
// trimmed, and CRLF line ends are accepted. memcmp requires both records to be byte-for-byte
// equal.
TEST(SetupFileKeys, WindowsWrittenFilesReadTheSame) {
    IniFile unix;
    unix.Parse("[Main Settings]\nRange Code=3\nGate Width=40\n[Printer]\nVanity Banner=ABC\n");
    IniFile windows;
    windows.Parse("[MAIN SETTINGS]\r\n  range code = 3 \r\nGATE WIDTH=\t40\r\n[printer]\r\nvanity banner=ABC  \r\n");
    SounderSetup a, b;
    ReadSetupKeys(unix, kFullSounder, a);
    ReadSetupKeys(windows, kFullSounder, b);
    EXPECT_EQ(b.Range, 3);
    EXPECT_EQ(b.GateWidth, 40);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

// A file counts as a setup file only if it has a known setup section. The section name matches
// regardless of case.
TEST(SetupFileKeys, ASetupFileHasOneOfItsSections) {
    IniFile ini;
    ini.Parse("[Other]\nA=1\n");
    EXPECT_FALSE(LooksLikeSetupFile(ini));
    ini.Parse("[depth format]\n");
    EXPECT_TRUE(LooksLikeSetupFile(ini));
}

}  // namespace
}  // namespace velmora
