/*
 * Tests the INI document class and the profile built on it. Covered: parsing and case-blind
 * lookup, edits that keep comments and foreign lines in place, the integer and length rules of the
 * readers, and saving through a temporary file. It also covers the fixed-width rectangle text and
 * the profile's location under the config home. Most tests fill an in-memory IniFile with Parse or
 * Write calls and check Get results or the exact Serialize text. The file tests work inside a
 * TempDir, and the Profile test sets XDG_CONFIG_HOME before PathFor and unsets it at the end,
 * since the path is derived from it.
 */
#include "common/ini_file.h"
#include "common/profile.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace velmora {
// Lets gtest print a ScreenRect in failure messages in the same four-number text the code writes,
// instead of raw bytes.
void PrintTo(const ScreenRect& r, std::ostream* os) { *os << FormatRectText(r); }
}  // namespace velmora

using velmora::IniFile;
using velmora::test::ReadFileText;
using velmora::test::TempDir;
using velmora::test::WriteFileText;

TEST(IniFile, EditKeepsForeignLinesAndKeyOrder) {
    IniFile ini;
    ini.Parse("; written by hand\n"
              "[Display Settings]\n"
              "Mode=3\n"
              "; a note about contrast\n"
              "Contrast = 2\n"
              "\n"
              "[Other]\n"
              "garbage line without equals\n"
              "Key=v\n");
    // Section and key names match regardless of case; the rewritten line keeps the stored spelling
    // "Contrast" but loses the blanks around "=", as the expected text shows.
    ini.WriteInt("display settings", "CONTRAST", 5);  // replaced in place
    // The new key lands right after Contrast, before the blank line, so the blank line and the
    // comment line keep their places.
    ini.WriteInt("Display Settings", "Scroll", 1);    // new key after the section's last key
    ini.WriteString("PC Sync", "Ping Interval", "50");  // new section at the end
    ini.WriteInt("PC Sync", "Extra", -7);
    // The leading comment, the comment between keys and the line without "=" all come back
    // unchanged; only the touched lines are reformatted.
    EXPECT_EQ(ini.Serialize(),
              "; written by hand\n"
              "[Display Settings]\n"
              "Mode=3\n"
              "; a note about contrast\n"
              "Contrast=5\n"
              "Scroll=1\n"
              "\n"
              "[Other]\n"
              "garbage line without equals\n"
              "Key=v\n"
              "[PC Sync]\n"
              "Ping Interval=50\n"
              "Extra=-7\n");
}

TEST(IniFile, LookupIgnoresLetterCaseAndBlanks) {
    IniFile ini;
    // CRLF endings, blanks around key and value, and double quotes around a value are all
    // accepted; the quotes are not part of the value read back.
    ini.Parse("[Line Files]\r\n  binary =  1 \r\nFolder= \"/data/lines/\" \r\n");
    EXPECT_EQ(ini.GetInt("LINE FILES", "Binary", 0), 1);
    EXPECT_EQ(ini.GetString("line files", "FOLDER", ""), "/data/lines/");
    // Key names come back in file order with their stored case, trimmed of blanks.
    EXPECT_EQ(ini.KeyNames("Line Files"), (std::vector<std::string>{"binary", "Folder"}));
}

// GetInt parses a decimal prefix: leading blanks and a sign are allowed and reading stops at the
// first other character, so "0x10" gives 0 and "3.9" gives 3. Text with no digits gives 0, not the
// default, and out-of-range numbers clamp to the int limits.
TEST(IniFile, IntegersAreDecimalPrefixes) {
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"42", 42},      {"  17", 17},   {"-5", -5},         {"+8", 8},       {"12abc", 12},
        {"abc", 0},      {"", 0},        {"-", 0},           {"0x10", 0},     {"3.9", 3},
        {"99999999999", 2147483647},     {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        IniFile ini;
        ini.WriteString("S", "K", c.value);
        EXPECT_EQ(ini.GetInt("S", "K", 77), c.expected) << "value '" << c.value << "'";
    }
    // The default is returned only when the key is missing altogether.
    IniFile empty;
    EXPECT_EQ(empty.GetInt("S", "K", 77), 77);
    EXPECT_EQ(empty.GetString("S", "K", "dflt"), "dflt");
}

TEST(IniFile, TextsAreCutToTheirMaximumLength) {
    IniFile ini;
    ini.WriteString("Depth Format", "User Preamble String", "ABCDEFGHIJKLMNOPQRST");
    // The fourth argument caps the length: the 20-letter value comes back as its first 16 letters.
    EXPECT_EQ(ini.GetString("Depth Format", "User Preamble String", "", 16), "ABCDEFGHIJKLMNOP");
    ini.WriteString("S", "Two lines", "first\nsecond");
    // A value holding a newline reads back only up to the newline.
    EXPECT_EQ(ini.GetString("S", "Two lines", ""), "first");
}

TEST(IniFile, SaveAndLoadRoundTrip) {
    TempDir dir;
    IniFile ini;
    ini.WriteInt("A", "x", 1);
    ini.WriteString("B", "y", "text with blanks");
    ASSERT_TRUE(ini.Save(dir.file("p.ini")).ok());
    IniFile back;
    ASSERT_TRUE(back.Load(dir.file("p.ini")).ok());
    EXPECT_EQ(back.GetString("B", "y", ""), "text with blanks");
    // Serialized form has no blank line between sections and no blanks around "=".
    EXPECT_EQ(ReadFileText(dir.file("p.ini")), "[A]\nx=1\n[B]\ny=text with blanks\n");
    IniFile missing;
    // A missing file loads as an empty document rather than failing.
    EXPECT_TRUE(missing.Load(dir.file("none.ini")).ok());
    EXPECT_TRUE(missing.SectionNames().empty());
}

TEST(IniFile, FullDiskWhileSavingLeavesTheOldFileIntact) {
    TempDir dir;
    const auto path = dir.file("Bathyra.ini");
    WriteFileText(path, "[Display Settings]\nMode=3\n");
    IniFile ini;
    ASSERT_TRUE(ini.Load(path).ok());
    ini.WriteInt("Display Settings", "Mode", 5);
    ini.WriteString("Padding", "Long", std::string(200, 'x'));
    velmora::FileFaults faults;
    // The fault is tied to the name path + ".tmp", so only the write of the temporary file fails,
    // with a disk-full cause.
    faults.Add(velmora::FileFault{"Bathyra.ini.tmp", velmora::FileErrorCause::None, 20,
                                  velmora::FileErrorCause::DiskFull});
    const auto e = ini.Save(path, &faults);
    EXPECT_EQ(e.cause, velmora::FileErrorCause::DiskFull);
    EXPECT_EQ(e.text(), "The disk is full");
    // Save writes the temporary file first; when that fails the old file keeps its text and the
    // temporary file is removed.
    EXPECT_EQ(ReadFileText(path), "[Display Settings]\nMode=3\n");
    EXPECT_FALSE(velmora::FileExists(path + ".tmp"));
}

TEST(RectText, FixedWidthWriteAndFixedPositionRead) {
    // Each number is zero-padded to four digits, separated by single blanks.
    EXPECT_EQ(velmora::FormatRectText({35, 40, 210, 270}), "0035 0040 0210 0270");
    const struct {
        const char* text;
        velmora::ScreenRect expected;
    } cases[] = {
        {"0012 0034 0100 0200", {12, 34, 100, 200}},
        {"-005 0040 1210 0270", {-5, 40, 1210, 270}},
        // Numbers narrower than four digits are read from the wrong places.
        {"12 34 100 200", {12, 100, 200, 0}},
        {"12 34 56 78", {12, 56, 8, 0}},
        {"0001", {1, 0, 0, 0}},
    };
    // ParseRectText reads four-character fields starting at 0, 5, 10 and 15, each as a decimal
    // prefix, and a field past the end reads 0. For "12 34 100 200" the fields are "12 3", " 100"
    // and "200", and the fourth is past the end, giving {12, 100, 200, 0}.
    for (const auto& c : cases) {
        EXPECT_EQ(velmora::ParseRectText(c.text), c.expected) << c.text;
    }
}

TEST(Profile, LivesUnderTheCompanyFolderAndKeepsRects) {
    TempDir dir;
    ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    const std::string path = velmora::Profile::PathFor("Bathyra");
    // The profile file lives in the company folder under the config home.
    EXPECT_EQ(path, dir.path() + "/Velmora Engineering Limited/Bathyra.ini");

    velmora::Profile first(path);
    const velmora::ScreenRect fallback{30, 30, 350, 360};
    // A profile whose file does not exist yet returns every default.
    EXPECT_EQ(first.GetRect("Controls", "Rect", fallback), fallback);
    EXPECT_EQ(first.GetInt("PC Sync", "Ping Interval", 50), 50);
    first.WriteRect("Controls", "Rect", {100, 120, 420, 450});
    first.WriteInt("Controls", "Box Active", 1);
    first.WriteString("Main Window", "Rect", "");
    ASSERT_TRUE(first.Save().ok());

    // A second Profile on the same path reads what the first one saved.
    velmora::Profile second(path);
    EXPECT_EQ(second.GetRect("Controls", "Rect", fallback), (velmora::ScreenRect{100, 120, 420, 450}));
    EXPECT_EQ(second.GetInt("controls", "box active", 0), 1);
    // An empty rectangle text gives the default placement.
    EXPECT_EQ(second.GetRect("Main Window", "Rect", fallback), fallback);
    ::unsetenv("XDG_CONFIG_HOME");
}
