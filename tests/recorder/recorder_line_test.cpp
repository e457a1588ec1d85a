// Composing a recorder line: samples, marks, labels, the fix annotation.
#include "recorder_fixture.h"
#include "recorder/recorder_labels.h"
#include "recorder/recorder_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace velmora {
namespace {

TEST(RecorderLine, AMarkedDotTurnsWhiteOnDarkAndBlackOnLight) {
    RecorderRig rig(recorder_unit::kEpc9800);
    ASSERT_TRUE(rig.recorder.InitRecorder());
    // These give writable access to the recorder's own line and mask, so the values set below are
    // what FinishLine reads.
    auto line = rig.recorder.OutputLineForTest();
    auto mask = rig.recorder.MarkMaskForTest();
    std::fill(line.begin(), line.end(), 0);
    std::fill(mask.begin(), mask.end(), 0);
    line[10] = 40;
    line[11] = 10;
    line[12] = 30;
    line[13] = 32;
    line[14] = 40;
    mask[10] = mask[11] = mask[12] = mask[13] = 1;
    // For a marked dot, FinishLine compares the value with half of maxDot (63 / 2 = 31): 40 and 32
    // lie above and turn 0, while 10 and 30 lie below and turn 63. It also advances the line
    // counter.
    rig.recorder.FinishLine(false, 63);
    EXPECT_EQ(line[10], 0);
    EXPECT_EQ(line[11], 63);
    EXPECT_EQ(line[12], 63);  // 30 < 63 / 2
    EXPECT_EQ(line[13], 0);
    EXPECT_EQ(line[14], 40);  // unmarked
    EXPECT_EQ(rig.recorder.LineCounter(), 1);
}

TEST(RecorderLine, MirroredFinishReadsTheMaskFromTheOtherEnd) {
    RecorderRig rig(recorder_unit::kTdu850);
    ASSERT_TRUE(rig.recorder.InitRecorder());
    auto line = rig.recorder.OutputLineForTest();
    auto mask = rig.recorder.MarkMaskForTest();
    std::fill(line.begin(), line.end(), 0);
    std::fill(mask.begin(), mask.end(), 0);
    mask[0] = 1;
    // When mirrored, the mask is read from the other end of the 1728-dot line, so mask[0] governs
    // dot 1727, which turns black (255) on a blank line.
    rig.recorder.FinishLine(true, 255);
    EXPECT_EQ(line[1727], 255);
    EXPECT_EQ(line[0], 0);
}

TEST(RecorderLine, SamplesByDisplayModeAndSelector) {
    struct Case {
        int mode;
        int selector;
        int layout;
        std::uint8_t first;   // sample 0
        std::uint8_t second;  // sample 1600 (stacked)
    };
    // HF samples are 40, LF samples 90.
    const Case cases[] = {
        {1, 0, 1, 40, 0}, {1, 1, 1, 40, 0}, {1, 2, 1, 0, 0},    {2, 0, 1, 90, 0},  {2, 1, 1, 0, 0},
        {2, 2, 1, 90, 0}, {3, 0, 1, 90, 0}, {3, 1, 1, 40, 0},   {3, 2, 1, 90, 0},  {4, 0, 2, 40, 90},
        {4, 1, 2, 40, 0}, {4, 2, 2, 0, 90}, {1, 3, 0, 0, 0},    {5, 0, 0, 0, 0},   {0, 0, 0, 0, 0},
    };
    // Reading the table: selector 0 keeps both bands, 1 drops LF and 2 drops HF. Mode 1 shows HF,
    // mode 2 LF, and mode 3 one band holding the larger sample (max(40, 90) = 90). Mode 4 stacks
    // HF in dots 0 to 1599 and LF from 1600 on. Layout counts the bands and is 0 for an unknown
    // mode or selector, and then the line is not checked.
    for (const Case& c : cases) {
        RecorderRig rig(recorder_unit::kEpc9800);
        rig.recorder.SetDisplayMode(c.mode);
        rig.recorder.BuildSampleLine(Samples(40), Samples(90), c.selector);
        EXPECT_EQ(rig.recorder.Layout(), c.layout) << c.mode << "/" << c.selector;
        if (c.layout == 0) continue;
        EXPECT_EQ(rig.recorder.SampleLine()[0], c.first) << c.mode << "/" << c.selector;
        EXPECT_EQ(rig.recorder.SampleLine()[1599], c.first) << c.mode << "/" << c.selector;
        if (c.layout == 2) {
            EXPECT_EQ(rig.recorder.SampleLine()[1600], c.second) << c.mode << "/" << c.selector;
        }
    }
}

TEST(RecorderLine, HfModeWithAnLfOnlyPingPrintsMarksOnly) {
    for (int unit : {recorder_unit::kEpc9800, recorder_unit::kGsp1086, recorder_unit::kTdu850}) {
        RecorderRig rig(unit);
        rig.recorder.SetDisplayMode(1);
        ASSERT_TRUE(rig.recorder.InitRecorder());
        // Selector 2 makes this an LF-only ping, so HF mode 1 has a blank band; the 200-valued
        // samples never reach the paper and only full marks remain.
        ASSERT_TRUE(rig.recorder.ProcessPing(Samples(200), Samples(200), 2));
        ASSERT_EQ(rig.port.Paper().size(), 1u);
        int marks = 0;
        for (std::uint8_t dot : rig.port.Paper()[0]) {
            EXPECT_TRUE(dot == 0 || dot == rig.recorder.MaxDot()) << unit;
            marks += dot != 0;
        }
        EXPECT_GT(marks, 0) << unit;
    }
}

TEST(RecorderLine, DotValuesFollowTheModelAndContrast) {
    struct Case {
        int unit;
        int contrast;
        std::uint8_t sample;
        std::uint8_t dot;
    };
    // Traced from the table: on the 9800, sample 100 gives 25, 50 and 63 at contrasts 0, 1 and 2;
    // on the 850 it gives 100, 200 and 255; on the 1086, sample 3 gives 0 at contrast 0.
    const Case cases[] = {{1, 0, 100, 25}, {1, 1, 100, 50}, {1, 2, 100, 63}, {2, 0, 3, 0},
                          {3, 0, 100, 100}, {3, 1, 100, 200}, {3, 2, 100, 255}};
    for (const Case& c : cases) {
        RecorderRig rig(c.unit);
        rig.recorder.SetDisplayMode(1);
        rig.recorder.SetContrast(c.contrast);
        ASSERT_TRUE(rig.recorder.InitRecorder());
        // The LF vector is empty and selector 1 drops LF, so only the HF samples build the line.
        rig.recorder.BuildSampleLine(Samples(c.sample), {}, 1);
        // Line counter 0: no dashed or dotted lines; dot 700 lies on no mark in any model.
        if (c.unit == 1) rig.recorder.BuildLine9800();
        if (c.unit == 2) rig.recorder.BuildLine1086();
        if (c.unit == 3) rig.recorder.BuildLine850();
        EXPECT_EQ(rig.recorder.OutputLine()[700], c.dot) << c.unit << " " << int(c.sample);
    }
}

TEST(RecorderLine, BandEdgesAndTenthLinesAreMarked) {
    RecorderRig rig(recorder_unit::kEpc9800);
    ASSERT_TRUE(rig.recorder.InitRecorder());
    auto mask = rig.recorder.MarkMaskForTest();
    std::fill(mask.begin(), mask.end(), 0);
    // For a band at 448 that is 3200 dots wide, there are two edge dots just outside each end
    // (446, 447 and 3648, 3649) and one mark at each tenth, 448 + 320k for k = 1 to 9.
    rig.recorder.AddGridMarks(448, 3200);
    std::set<int> marked;
    for (int i = 0; i < 4096; ++i)
        if (mask[static_cast<std::size_t>(i)]) marked.insert(i);
    std::set<int> expected = {446, 447, 3648, 3649};
    for (int k = 1; k <= 9; ++k) expected.insert(448 + 320 * k);
    EXPECT_EQ(marked, expected);
}

// Collects the dots in [from, to) whose mark-mask entry is set.
std::set<int> MarkedIn(const CRecorder& r, int from, int to) {
    std::set<int> s;
    for (int i = from; i < to; ++i)
        if (r.MarkMask()[static_cast<std::size_t>(i)]) s.insert(i);
    return s;
}

TEST(RecorderLine, LabelsOfAn800DotBandStand80DotsApart) {
    RecorderRig rig(recorder_unit::kTdu850);
    ASSERT_TRUE(rig.recorder.InitRecorder());
    RecorderLabelTexts labels{};
    for (auto& l : labels) SetRecorderLabel(l, "8888888");
    rig.recorder.SetLabels(labels);
    auto mask = rig.recorder.MarkMaskForTest();
    std::fill(mask.begin(), mask.end(), 0);
    // Glyph column 1 of "8" has pixels.
    rig.recorder.SetLabelCounter(1);
    const int p = 888;
    // The eleven labels stand at the tenth points p + 80k. The first is drawn rightward from p +
    // 2, and each later one takes the 16 dots that end at its point. With counter 1, only glyph
    // column 1 is drawn, so every label must repeat the first one's pattern shifted by 80k.
    rig.recorder.AddGridLabels(p, 800);
    const std::set<int> first = MarkedIn(rig.recorder, p + 2, p + 18);
    ASSERT_FALSE(first.empty());
    for (int k = 1; k <= 10; ++k) {
        std::set<int> shifted;
        for (int d : first) shifted.insert(d - (p + 2) + (p + 80 * k - 16));
        EXPECT_EQ(MarkedIn(rig.recorder, p + 80 * k - 16, p + 80 * k), shifted) << k;
        // Nothing between the glyphs.
        EXPECT_TRUE(MarkedIn(rig.recorder, p + 80 * (k - 1) + 18, p + 80 * k - 16).empty()) << k;
    }
}

TEST(RecorderLine, LabelsRestartThreeLinesAfterTheEchogramSetsTheCounterTo509) {
    for (bool reversed : {false, true}) {
        RecorderRig rig(recorder_unit::kGsp1086);
        ASSERT_TRUE(rig.recorder.InitRecorder());
        RecorderLabelTexts labels{};
        for (auto& l : labels) SetRecorderLabel(l, "HHHHHHH");
        rig.recorder.SetLabels(labels);
        rig.recorder.SetLabelCounter(509);
        std::vector<bool> drawn;
        for (int line = 0; line < 62; ++line) {
            auto mask = rig.recorder.MarkMaskForTest();
            std::fill(mask.begin(), mask.end(), 0);
            if (reversed) {
                rig.recorder.AddGridLabelsReversed(224, 1600);
            } else {
                rig.recorder.AddGridLabels(224, 1600);
            }
            drawn.push_back(!MarkedIn(rig.recorder, 224 + 2, 224 + 18).empty());
            // FinishLine advances the counter that the label drawers read, so it must follow each
            // line's labels.
            rig.recorder.FinishLine(false, 63);
        }
        EXPECT_FALSE(drawn[0] || drawn[1] || drawn[2]) << reversed;
        // "H" has pixels in glyph columns 1..5 of every character: some of lines 3..58 draw, none after.
        EXPECT_TRUE(std::find(drawn.begin() + 3, drawn.begin() + 59, true) != drawn.begin() + 59) << reversed;
        for (int line = 59; line < 62; ++line) EXPECT_FALSE(drawn[static_cast<std::size_t>(line)]) << line;
    }
}

// The rows where a fix annotation changes the paper, against the same lines without it.
std::vector<int> FixRows(int unit, int layout) {
    RecorderRig with(unit);
    RecorderRig without(unit);
    for (RecorderRig* rig : {&with, &without}) {
        // Layout 2 is reached through display mode 4, the stacked bands, and layout 1 through HF
        // mode 1.
        rig->recorder.SetDisplayMode(layout == 2 ? 4 : 1);
        EXPECT_TRUE(rig->recorder.InitRecorder());
    }
    // Only this rig gets the fix, and all samples are 0, so any row that differs between the two
    // papers comes from the annotation alone.
    with.recorder.StartFix("FIX 1 12:00:00 N 57 12.345 W 002 01.234");
    for (int line = 0; line < 30; ++line) {
        EXPECT_TRUE(with.recorder.ProcessPing(Samples(0), Samples(0), 0));
        EXPECT_TRUE(without.recorder.ProcessPing(Samples(0), Samples(0), 0));
    }
    std::vector<int> rows;
    for (std::size_t y = 0; y < with.port.Paper().size(); ++y) {
        if (with.port.Paper()[y] != without.port.Paper()[y]) rows.push_back(static_cast<int>(y));
    }
    return rows;
}

TEST(RecorderLine, AFixAnnotationTakes19Lines) {
    std::vector<int> expected = {0};
    for (int r = 3; r <= 18; ++r) expected.push_back(r);
    for (int unit : {recorder_unit::kEpc9800, recorder_unit::kGsp1086, recorder_unit::kTdu850}) {
        for (int layout : {1, 2}) {
            // Text rows whose glyph row is blank for every character leave the paper alone.
            const std::vector<int> rows = FixRows(unit, layout);
            // Row 0 (the fix line) must differ, rows 1 and 2 must not, and no row after 18 may; at
            // least 12 of the text rows 3 to 18 must change.
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows.front(), 0) << unit;
            EXPECT_LE(rows.back(), 18) << unit;
            for (int r : rows) EXPECT_TRUE(r == 0 || r >= 3) << unit << " row " << r;
            EXPECT_GE(rows.size(), 12u) << unit;
        }
    }
}

TEST(RecorderLine, AFixLineIsBlackAcrossThePrintedWidth) {
    RecorderRig rig(recorder_unit::kEpc9800);
    rig.recorder.SetDisplayMode(1);
    ASSERT_TRUE(rig.recorder.InitRecorder());
    rig.recorder.StartFix("X");
    ASSERT_TRUE(rig.recorder.ProcessPing(Samples(0), {}, 1));
    const auto& row = rig.port.Paper()[0];
    // Grid marks under the fix line are one mark, not two: the whole width is black.
    for (int d = 448; d <= 3648; ++d) EXPECT_EQ(row[static_cast<std::size_t>(d)], 63) << d;
    // Dot 444 lies before the edge marks at 446 and 447 and stays white, so the black run covers
    // only the band and its closing edge.
    EXPECT_EQ(row[444], 0);
}

TEST(RecorderLine, FixTextIsBoundedAndClippedAtTheLowestDot) {
    RecorderRig rig(recorder_unit::kGsp1086);
    ASSERT_TRUE(rig.recorder.InitRecorder());
    std::string text(400, '\xDB');  // full blocks, above 127
    rig.recorder.StartFix(text);
    // StartFix keeps at most 255 characters of the 400-character text.
    EXPECT_EQ(std::string(rig.recorder.FixText()).size(), 255u);
    for (int line = 0; line < 19; ++line) {
        auto mask = rig.recorder.MarkMaskForTest();
        std::fill(mask.begin(), mask.end(), 0);
        rig.recorder.AddFixText(224, 1600);
        if (line >= 3) {
            EXPECT_TRUE(MarkedIn(rig.recorder, 0, 224).empty()) << line;
            EXPECT_EQ(MarkedIn(rig.recorder, 224, 1820).size(), 1596u) << line;
        }
        rig.recorder.FinishLine(false, 63);
    }
    // After the 19 lines, the fix has ended.
    EXPECT_FALSE(rig.recorder.FixActive());
}

TEST(RecorderLabels, LabelsAreSignedBoundedAndNameTheUnits) {
    struct Case {
        std::int64_t start;
        std::int64_t end;
        int units;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {0, 100, 0, "    0m ", "  100m "},
        {-10, 90, 1, "  -10ft", "   90ft"},
        {0, 50, 2, "    0fm", "   50fm"},
        {100, 0, 0, "  100m ", "    0m "},
        {0, 2000000000000LL, 0, "    0m ", "2000000"},
    };
    for (const Case& c : cases) {
        // Each label is seven characters, right-aligned with a unit suffix (m, ft or fm for units
        // 0, 1 or 2). A negative start keeps its sign, a falling range counts down, and a value
        // too long for the field keeps its first seven digits (2000000000000 becomes "2000000").
        const RecorderLabelTexts labels = MakeRecorderLabels(c.start, c.end, c.units);
        EXPECT_STREQ(labels[0].data(), c.first);
        EXPECT_STREQ(labels[10].data(), c.last);
    }
}

TEST(RecorderSettings, ProfileValuesAreClampedAndStoredBack) {
    Profile profile;
    profile.WriteInt(kRecorderSection, "Unit Type", 1);
    profile.WriteInt(kRecorderSection, "Port Flag", 7);
    profile.WriteInt(kRecorderSection, "Contrast", 9);
    profile.WriteInt(kRecorderSection, "Display Mode", 8);
    profile.WriteInt(kRecorderSection, "Enable Flag", 1);
    // Out-of-range values are replaced: for Bathyra, port flag 7 reads as 0; for Replotra,
    // contrast 9 reads as 6 and display mode 8 as 3.
    const RecorderSettings bathyra = ReadRecorderSettings(profile, RecorderProgram::Bathyra);
    EXPECT_EQ(bathyra.unitType, 1);
    EXPECT_EQ(bathyra.portFlag, 0);
    EXPECT_EQ(bathyra.enableFlag, 1);
    const RecorderSettings replotra = ReadRecorderSettings(profile, RecorderProgram::Replotra);
    EXPECT_EQ(replotra.contrast, 6);
    EXPECT_EQ(replotra.displayMode, 3);

    // The recorder made from them uses 0378h, and the flag goes back as 0.
    RecorderRig rig(bathyra.unitType);
    // The raw flag 7 goes straight to the recorder, which still ends on data register 0x378 and
    // reports flag 0 back.
    rig.recorder.SetPortFlag(profile.GetInt(kRecorderSection, "Port Flag", 0));
    ASSERT_TRUE(rig.recorder.InitRecorder());
    EXPECT_EQ(rig.recorder.DataRegister(), 0x378);
    RecorderSettings back = bathyra;
    back.portFlag = rig.recorder.PortFlag();
    WriteRecorderSettings(profile, back, RecorderProgram::Bathyra);
    EXPECT_EQ(profile.GetInt(kRecorderSection, "Port Flag", -1), 0);

    Profile empty;
    // An empty profile yields default-constructed settings.
    EXPECT_EQ(ReadRecorderSettings(empty, RecorderProgram::Replotra), RecorderSettings{});
}

}  // namespace
}  // namespace velmora
