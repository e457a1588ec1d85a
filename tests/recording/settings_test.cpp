/*
 * Checks how line-file choices are read, written and parsed. This covers the depth-string items
 * kept in a Profile under "Depth Format" and their packing into a 32-bit format word. It also
 * covers the comma-separated ASCII item and format lists, the "Line Files" choices, line numbers
 * and folders, and the command-line line options with their cross-checks. Persistence tests write
 * into one Profile, then read it back and compare with what they set. Parsers give no result and a
 * non-empty error text when they refuse input.
 */
#include "common/depth_string_items.h"
#include "bathyra/recording/headless_line.h"
#include "bathyra/recording/line_options.h"
#include "bathyra/recording/line_file_settings.h"

#include "common/profile.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using enum DepthItem;

TEST(DepthFormatSettings, FirstRunHasDepthsToTheSurfaceAndHeave) {
    const Profile empty;
    const DepthStringItems items = ReadDepthFormat(empty);
    for (const DepthItemInfo& info : DepthItemTable()) {
        // With nothing stored, only the two Depth2 items and Heave are on. This set also equals
        // DefaultDepthStringItems, so a first run uses the defaults.
        const bool expected = info.item == HfDepth2 || info.item == LfDepth2 || info.item == Heave;
        EXPECT_EQ(items[info.item], expected) << info.label;
    }
    EXPECT_EQ(items.preamble, "");
    EXPECT_EQ(items, DefaultDepthStringItems());
}

TEST(DepthFormatSettings, WrittenItemsReadBackUnderTheirKeys) {
    DepthStringItems items;
    items.Set(UserPreamble, true);
    items.preamble = "SHIP 4";
    items.Set(FixIndicator, true);
    items.Set(HfEchoStrength, true);
    items.Set(HfMux, true);  // not kept
    items.Set(Checksum, true);
    Profile profile;
    WriteDepthFormat(profile, items);
    // A default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(profile.GetInt("Depth Format", "User Preamble Flag", -1), 1);
    EXPECT_EQ(profile.GetString("Depth Format", "User Preamble String"), "SHIP 4");
    EXPECT_EQ(profile.GetInt("Depth Format", "HF EchoStrength Flag", -1), 1);
    // An item that is left off is still written, as 0.
    EXPECT_EQ(profile.GetInt("Depth Format", "HF Depth2 Flag", -1), 0);
    EXPECT_EQ(profile.GetInt("Depth Format", "Checksum Flag", -1), 1);
    // HfMux gets no key at all, so it reads back off; that is why the expected set clears it.
    EXPECT_FALSE(profile.HasValue("Depth Format", "HF Mux Flag"));

    DepthStringItems expected = items;
    expected.Set(HfMux, false);
    EXPECT_EQ(ReadDepthFormat(profile), expected);
}

TEST(DepthFormatWords, EachItemHasItsBit) {
    struct Case {
        DepthItem item;
        std::uint32_t word;
    };
    // Each case turns on one item alone. The echo-strength items then give 0, so they own no bit,
    // while every other listed item owns exactly one.
    const Case cases[] = {
        {UserPreamble, 1u << 0},   {VmrHeader, 1u << 1},  {Milliseconds, 1u << 6}, {HfHeader, 1u << 8},
        {HfMux, 1u << 14},         {HfDraft, 1u << 15},   {HfEchoStrength, 0},     {LfHeader, 1u << 16},
        {LfMux, 1u << 22},         {LfEchoStrength, 0},   {Tide, 1u << 24},        {Heave, 1u << 27},
        {PositionLatency, 1u << 30}, {Checksum, 1u << 31},
    };
    for (const Case& c : cases) {
        DepthStringItems items;
        items.Set(c.item, true);
        EXPECT_EQ(DepthFormatWords(items), c.word) << InfoOf(c.item).label;
    }
    DepthStringItems all;
    // Setting every flag directly gives all 32 bits, so each bit of the word belongs to some item.
    all.on.fill(true);
    EXPECT_EQ(DepthFormatWords(all), 0xFFFFFFFFu);
}

TEST(AsciiItemList, NamesChooseItems) {
    std::string error;
    // Names are lower case and separated by commas; "ms" chooses Milliseconds and "header" chooses
    // VmrHeader, as the expected set shows.
    const auto items = ParseAsciiItemList("header,record,time,ms,hf-header,hf-depth2,checksum", &error);
    ASSERT_TRUE(items) << error;
    for (const DepthItemInfo& info : DepthItemTable()) {
        const bool expected = info.item == VmrHeader || info.item == RecordNumber || info.item == Time ||
                              info.item == Milliseconds || info.item == HfHeader || info.item == HfDepth2 ||
                              info.item == Checksum;
        EXPECT_EQ((*items)[info.item], expected) << info.listName;
    }

    // "preamble=" takes its text up to the next comma, the space included.
    const auto preamble = ParseAsciiItemList("preamble=BOAT 7,heave", &error);
    ASSERT_TRUE(preamble) << error;
    EXPECT_TRUE((*preamble)[UserPreamble]);
    EXPECT_EQ(preamble->preamble, "BOAT 7");
    EXPECT_TRUE((*preamble)[Heave]);

    // An empty list is accepted and turns every item off, giving a zero word.
    const auto none = ParseAsciiItemList("", &error);
    ASSERT_TRUE(none);
    EXPECT_EQ(DepthFormatWords(*none), 0u);

    // Each of these is refused: an unknown name, a value on an item that takes none, and an
    // upper-case name.
    for (const char* bad : {"record,depth", "heave=3", "HEAVE"}) {
        // The error text is cleared so each case proves it sets its own.
        error.clear();
        EXPECT_FALSE(ParseAsciiItemList(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(LineFileSettings, ChoicesPersistUnderLineFiles) {
    Profile profile;
    LineFileSettings settings;
    ReadLineFileChoices(profile, settings);
    // From an empty profile every choice is off.
    EXPECT_FALSE(settings.binary || settings.ascii || settings.segY || settings.compress);

    settings.binary = true;
    settings.segY = true;
    settings.compress = true;
    WriteLineFileChoices(profile, settings);
    // Each choice is written as 0 or 1 under "Line Files", ASCII included although it was left
    // off.
    EXPECT_EQ(profile.GetInt("Line Files", "Binary", -1), 1);
    EXPECT_EQ(profile.GetInt("Line Files", "ASCII", -1), 0);
    EXPECT_EQ(profile.GetInt("Line Files", "SEG-Y", -1), 1);
    EXPECT_EQ(profile.GetInt("Line Files", "Compress", -1), 1);

    LineFileSettings read;
    ReadLineFileChoices(profile, read);
    EXPECT_TRUE(read.binary && !read.ascii && read.segY && read.compress);
}

TEST(LineFileSettings, LineNumberGivesRootAndNext) {
    LineFileSettings settings;
    // The root name is the number zero-padded to three digits, and the next line number is one
    // higher. Only 1 to 999 are valid, which matches the three digits.
    SetLineNumber(settings, 7);
    EXPECT_EQ(settings.lineRootName, "007");
    EXPECT_EQ(settings.nextLineNumber, 8);
    EXPECT_TRUE(IsValidLineNumber(1));
    EXPECT_TRUE(IsValidLineNumber(999));
    EXPECT_FALSE(IsValidLineNumber(0));
    EXPECT_FALSE(IsValidLineNumber(1000));
    // A slash is added only when missing, and an empty folder stays empty rather than becoming
    // "/".
    EXPECT_EQ(FolderWithSlash("lines"), "lines/");
    EXPECT_EQ(FolderWithSlash("lines/"), "lines/");
    EXPECT_EQ(FolderWithSlash(""), "");
}

TEST(HeadlessLine, FormatListsChooseTheFormats) {
    struct Case {
        const char* list;
        bool ok, binary, ascii, segY;
    };
    // Formats are the lower-case names vmb, vma and sgy, in any order. An empty list, or any
    // unknown or upper-case name, refuses the whole list.
    const Case cases[] = {
        {"vmb,vma,sgy", true, true, true, true}, {"sgy", true, false, false, true},
        {"vma,vmb", true, true, true, false},    {"", false, false, false, false},
        {"vmb,xyz", false, false, false, false},  {"VMB", false, false, false, false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto formats = ParseLineFormats(c.list, &error);
        ASSERT_EQ(formats.has_value(), c.ok) << c.list;
        if (!formats) {
            EXPECT_FALSE(error.empty()) << c.list;
            continue;
        }
        EXPECT_EQ(formats->binary, c.binary) << c.list;
        EXPECT_EQ(formats->ascii, c.ascii) << c.list;
        EXPECT_EQ(formats->segY, c.segY) << c.list;
    }
}

TEST(LineOptions, ValuesAndTheirConsistency) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> options;
        bool ok;
        std::string consistency;  // CheckLineOptions, when every option was taken
    };
    // Values are checked as each option is taken, so bad values fail there. CheckLineOptions then
    // returns a text naming an option whose required partner is missing, or empty text when the
    // set is consistent.
    const Case cases[] = {
        {{{"line", "7"}, {"folder", "lines"}, {"formats", "vmb,vma,sgy"}, {"compress", ""}}, true, ""},
        {{{"line", "0"}}, false, ""},
        {{{"line", "1000"}}, false, ""},
        {{{"line", "7x"}}, false, ""},
        {{{"formats", "vmb,tif"}}, false, ""},
        {{{"ascii-items", "record,nonsense"}}, false, ""},
        {{{"folder", ""}}, false, ""},
        {{{"line", "3"}}, true, "--line needs --formats"},
        {{{"compress", ""}}, true, "--compress needs --line"},
        {{{"folder", "x"}}, true, "--folder needs --line"},
    };
    for (const Case& c : cases) {
        LineOptions options;
        bool ok = true;
        std::string error;
        for (const auto& [name, value] : c.options) {
            // The && stops taking options after the first refusal, so the error kept belongs to
            // that option.
            ok = ok && TakeLineOption(name, value, options, &error) == LineOptionResult::Taken;
        }
        EXPECT_EQ(ok, c.ok) << c.options.front().first << " " << c.options.front().second;
        if (!ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(CheckLineOptions(options), c.consistency);
    }
    // A null error pointer is accepted by TakeLineOption.
    LineOptions options;
    ASSERT_EQ(TakeLineOption("line", "42", options, nullptr), LineOptionResult::Taken);
    ASSERT_EQ(TakeLineOption("ascii-items", "record,checksum", options, nullptr), LineOptionResult::Taken);
    EXPECT_EQ(options.line.lineNumber, 42);
    ASSERT_TRUE(options.line.asciiItems);
    EXPECT_TRUE((*options.line.asciiItems)[Checksum]);
    // An option outside the line set is answered NotMine rather than refused.
    EXPECT_EQ(TakeLineOption("pings", "5", options, nullptr), LineOptionResult::NotMine);
    EXPECT_NE(LineOptionsUsage().find("position-latency"), std::string::npos);
}

}  // namespace
}  // namespace velmora
