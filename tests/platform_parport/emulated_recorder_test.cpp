/*
 * Drives the emulated recorder through its port registers the way a driver would: a claim, a data
 * write and control writes for each byte, and status reads. The tests then check what it decoded.
 * Each model has its own handshake and line format: the EPC model takes a length header before its
 * dots, the GSP model takes dots last first and ends a line with F1, and the TDU model strobes
 * with 01 and ends a line with control 08. The tests also cover the paper image, turned so that
 * text reads upright, and the counts of stray bytes, bad headers and accepted bytes. A recorder
 * that stops answering and a port that is unclaimed or refused are covered as well.
 */
#include "platform/parport/emulated_recorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

// The EPC handshake for one byte: data, then the strobe 0Dh, 0Ch.
void Strobe(EmulatedRecorder& r, std::uint8_t b) {
    ASSERT_TRUE(r.WriteData(b));
    ASSERT_TRUE(r.WriteControl(0x0D));
    ASSERT_TRUE(r.WriteControl(0x0C));
}

// The TDU handshake: data, then control 01 and 00. Unlike Strobe, it does not check the return
// values.
void Tdu(EmulatedRecorder& r, std::uint8_t b) {
    r.WriteData(b);
    r.WriteControl(0x01);
    r.WriteControl(0x00);
}

TEST(EmulatedRecorder, Epc9800DecodesTheDataModeCommandAndALine) {
    EmulatedRecorder r(RecorderModel::Epc9800);
    ASSERT_TRUE(r.Claim());
    // The two bytes 0x0A, 0x00, read low byte first, make 10, the number of characters in
    // "DataMode:A".
    for (std::uint8_t b : std::vector<std::uint8_t>{'C', 0x0A, 0x00, 'D', 'a', 't', 'a', 'M', 'o', 'd', 'e', ':', 'A'})
        Strobe(r, b);
    EXPECT_EQ(r.DataModes(), std::vector<char>{'A'});
    Strobe(r, 'D');
    // 0x00, 0x10, read low byte first, make 0x1000 = 4096, the number of dots sent next.
    Strobe(r, 0x00);
    Strobe(r, 0x10);
    for (int i = 0; i < 4096; ++i) Strobe(r, static_cast<std::uint8_t>(i % 64));
    ASSERT_EQ(r.Paper().size(), 1u);
    // Dot i carries i % 64, so dot 5 holds 5 and dot 4095 holds 4095 % 64 = 63.
    EXPECT_EQ(r.Paper()[0][5], 5);
    EXPECT_EQ(r.Paper()[0][4095], 63);
    EXPECT_EQ(r.StrayBytes(), 0u);
    EXPECT_EQ(r.BadHeaders(), 0u);
    const QImage paper = r.PaperImage();
    EXPECT_EQ(paper.width(), 4096);
    EXPECT_EQ(paper.height(), 1);
    EXPECT_EQ(qGray(paper.pixel(4095, 0)), 255);  // dot 0, at the right: white paper
    EXPECT_EQ(qGray(paper.pixel(4095 - 63, 0)), 0);  // maximum: black
    // The grey level is 255 - v * 255 / 63 in integer arithmetic: for v = 32, 8160 / 63 = 129,
    // giving 126.
    EXPECT_EQ(qGray(paper.pixel(4095 - 32, 0)), 255 - 32 * 255 / 63);
}

TEST(EmulatedRecorder, Gsp1086TakesTheLineLastDotFirstAndEndsItWithF1) {
    EmulatedRecorder r(RecorderModel::Gsp1086);
    ASSERT_TRUE(r.Claim());
    // Dots are sent from 2047 down to 0, with the 7 going last to dot 0; nothing reaches the paper
    // until the F1.
    for (int i = 2047; i >= 0; --i) Strobe(r, i == 0 ? 7 : 0);
    EXPECT_TRUE(r.Paper().empty());
    Strobe(r, 0xF1);
    ASSERT_EQ(r.Paper().size(), 1u);
    EXPECT_EQ(r.Paper()[0][0], 7);
    EXPECT_EQ(r.Paper()[0][2047], 0);
}

TEST(EmulatedRecorder, ThePaperIsTurnedSoThatTextReadsUpright) {
    struct Case {
        RecorderModel model;
        int dot;
        int line;
        int x;
        int y;
    };
    // Three lines of paper.
    const Case cases[] = {{RecorderModel::Epc9800, 0, 0, 4095, 0},   {RecorderModel::Epc9800, 10, 2, 4085, 2},
                          {RecorderModel::Gsp1086, 0, 0, 2047, 2},   {RecorderModel::Gsp1086, 10, 2, 2037, 0},
                          {RecorderModel::Tdu850, 0, 0, 0, 0},       {RecorderModel::Tdu850, 10, 2, 10, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(EmulatedRecorder::PaperPixel(c.model, c.dot, c.line, 3), QPoint(c.x, c.y));
    }
    EmulatedRecorder r(RecorderModel::Gsp1086);
    ASSERT_TRUE(r.Claim());
    for (int line = 0; line < 3; ++line) {
        // Only dot 10 of the third line is black, and after the flip it appears on row 0, not row
        // 2.
        for (int i = 2047; i >= 0; --i) Strobe(r, i == 10 && line == 2 ? 63 : 0);
        Strobe(r, 0xF1);
    }
    const QImage paper = r.PaperImage();
    EXPECT_EQ(qGray(paper.pixel(2037, 0)), 0);
    EXPECT_EQ(qGray(paper.pixel(2037, 2)), 255);
}

TEST(EmulatedRecorder, Tdu850StrobesDataWith01AndEndsLinesWith08) {
    EmulatedRecorder r(RecorderModel::Tdu850);
    ASSERT_TRUE(r.Claim());
    Tdu(r, 200);
    Tdu(r, 100);
    // Control 08 then 00 ends the line; the two dots are padded out to 1728.
    r.WriteControl(0x08);
    r.WriteControl(0x00);
    ASSERT_EQ(r.Paper().size(), 1u);
    EXPECT_EQ(r.Paper()[0][0], 200);
    EXPECT_EQ(r.Paper()[0][1], 100);
    EXPECT_EQ(r.Paper()[0][2], 0);  // the rest of a short line is blank paper
    EXPECT_EQ(r.Paper()[0].size(), 1728u);
}

TEST(EmulatedRecorder, ARecorderThatStopsAnsweringStaysBusyAndDropsStrobes) {
    EmulatedRecorder r(RecorderModel::Gsp1086);
    ASSERT_TRUE(r.Claim());
    // After two accepted bytes the status reads 0 (busy), and the third strobe is not taken.
    r.StopAnsweringAfter(2);
    EXPECT_EQ(r.ReadStatus(), kStatusNotBusy);
    Strobe(r, 1);
    Strobe(r, 2);
    EXPECT_EQ(r.ReadStatus(), std::uint8_t{0});
    Strobe(r, 3);
    EXPECT_EQ(r.BytesAccepted(), 2u);
}

TEST(EmulatedRecorder, AnUnclaimedOrRefusedPortDoesNothing) {
    EmulatedRecorder r(RecorderModel::Epc9800);
    // Unclaimed: the write fails and no status can be read. RefuseClaim then makes Claim fail and
    // leave an error message.
    EXPECT_FALSE(r.WriteData(1));
    EXPECT_FALSE(r.ReadStatus().has_value());
    r.RefuseClaim(true);
    EXPECT_FALSE(r.Claim());
    EXPECT_FALSE(r.LastError().empty());
}

TEST(EmulatedRecorder, StrayBytesAndWrongHeadersAreCounted) {
    EmulatedRecorder r(RecorderModel::Epc9800);
    ASSERT_TRUE(r.Claim());
    // 'X' comes before any header and is the one stray byte. The only header, 'D' with 0x02, 0x00,
    // is the one counted bad, yet the two 9s still become a line padded with blank dots.
    Strobe(r, 'X');
    Strobe(r, 'D');
    Strobe(r, 0x02);
    Strobe(r, 0x00);
    Strobe(r, 9);
    Strobe(r, 9);
    EXPECT_EQ(r.StrayBytes(), 1u);
    EXPECT_EQ(r.BadHeaders(), 1u);
    ASSERT_EQ(r.Paper().size(), 1u);
    EXPECT_EQ(r.Paper()[0][1], 9);
    EXPECT_EQ(r.Paper()[0][2], 0);
}

}  // namespace
}  // namespace velmora
