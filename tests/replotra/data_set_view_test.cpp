// Opening, reading and scrolling real data sets written to disk: the edge
// cases of line-file data sets, the ping buffer's contents after each step,
// and what a damaged ping does.
#include "replay_rig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace velmora {
namespace {

using test::PingInColumn;
using test::RecordedLine;
using test::ViewRig;

// Every column the view can show holds the ping the window arithmetic says.
void ExpectBufferHolds(const CReplotraView& view, const char* what) {
    // Place() describes the buffer as count columns starting at ping origin, so column c holds
    // ping origin + c; record numbers count from one, hence ping + 1.
    const BufferPlace& place = view.Place();
    for (int c = 0; c < place.count; ++c) {
        const int ping = place.origin + c;
        ASSERT_EQ(view.Store().Record(c).RecordNumber(), ping + 1) << what << ": column " << c;
        if (ping < 199) {
            ASSERT_EQ(PingInColumn(view, c), ping % 200) << what << ": column " << c;
        }
    }
}

// Three files of 60, 60 and 45 pings make 165, and the picked third file starts at ping 120. An
// 80-wide buffer starting there would run past ping 164, so it starts at 85 instead: 85 + 80 =
// 165. Plain and Huffman-coded files must give the same result.
TEST(DataSetView, OpensAtTheFirstPingOfThePickedFileAcrossFilesPlainAndHuffman) {
    for (bool huffman : {false, true}) {
        RecordedLine line;
        line.Make({60, 60, 45}, huffman);  // the last file shorter than 512 pings
        ViewRig rig(40);                   // buffer width 80
        // A 30-column view, so the window shows 30 of the 80 buffered pings.
        rig.view.Resize(30, 200);
        ASSERT_TRUE(rig.view.OpenPath(line.File(2))) << huffman;
        EXPECT_TRUE(rig.host.Messages().empty());
        EXPECT_EQ(rig.view.TotalPings(), 165);
        EXPECT_EQ(rig.view.Place().windowStart, 120);
        EXPECT_EQ(rig.view.Place().count, 80);
        EXPECT_EQ(rig.view.Place().origin, 85);  // the buffer ends at the last ping
        ExpectBufferHolds(rig.view, huffman ? "huffman" : "plain");
    }
}

// Files of 100, 100 and 30 pings make 230 in all. Opening reads one buffer of 80 pings. Paging
// right must reach window start 200, where columns 200 to 229 show the last ping. A total of 230
// reads then proves that no held ping was read twice.
TEST(DataSetView, ScrollingReadsOnlyTheNewPingsAndReachesBothEnds) {
    RecordedLine line;
    line.Make({100, 100, 30}, false);
    ViewRig rig(40);
    rig.view.Resize(30, 100);
    ASSERT_TRUE(rig.view.OpenPath(line.File(0)));
    EXPECT_EQ(rig.view.PingsRead(), 80);
    // Page Right to the end: each reload reads what was not held.
    int reads = 0;
    // The counter caps the loop at 1000 pages in case Scroll keeps reporting a move without the
    // window reaching 200.
    while (rig.view.Scroll(ScrollCommand::PageRight) && ++reads < 1000) {
        if (rig.view.Place().windowStart == 200) break;
    }
    EXPECT_EQ(rig.view.Place().windowStart, 200);  // pings 200 to 229: the last one shows
    EXPECT_EQ(rig.view.Place().origin + rig.view.Place().count, 230);
    ExpectBufferHolds(rig.view, "at the end");
    // Every ping was read once on the way: the buffer never reread a held ping.
    EXPECT_EQ(rig.view.PingsRead(), 230);
    // At the end of the line, a further LineRight must leave the window where it is.
    rig.view.Scroll(ScrollCommand::LineRight);
    EXPECT_EQ(rig.view.Place().windowStart, 200);
    // The condition does the scrolling one line at a time, so the body is empty.
    while (rig.view.Place().windowStart > 0 && rig.view.Scroll(ScrollCommand::LineLeft)) {
    }
    EXPECT_EQ(rig.view.Place().windowStart, 0);
    EXPECT_EQ(rig.view.Place().origin, 0);
    ExpectBufferHolds(rig.view, "back at the start");
    // At least one reload entered a wait state, and every wait was ended again, leaving the depth
    // at zero.
    EXPECT_FALSE(rig.host.MaxWaitDepth() == 0);
    EXPECT_EQ(rig.host.WaitDepth(), 0);
}

// A 20-ping line in a 300-column view: the buffer holds all 20 pings and PageRight reports no
// move. ColumnAt maps view x 0 to 19 to columns, while x 20 and x -3 give no column.
TEST(DataSetView, AScreenWiderThanTheLineShowsEveryPingAndIgnoresScrolling) {
    RecordedLine line;
    line.Make({20}, true);
    ViewRig rig(400);
    rig.view.Resize(300, 100);
    ASSERT_TRUE(rig.view.OpenPath(line.File(0)));
    EXPECT_EQ(rig.view.Place().count, 20);
    EXPECT_EQ(rig.view.Place().windowStart, 0);
    EXPECT_FALSE(rig.view.Scroll(ScrollCommand::PageRight));
    EXPECT_EQ(rig.view.ColumnAt(19), 19);
    EXPECT_FALSE(rig.view.ColumnAt(20));
    EXPECT_FALSE(rig.view.ColumnAt(-3));
}

// The layout callback makes ping 1 HF only, ping 2 LF only, and every other ping two-channel. For
// a two-channel ping, the overlay is the larger of the HF and LF samples. A one-channel ping
// leaves its missing plane at zero, so the overlay equals the present plane.
TEST(DataSetView, OneChannelPingsFillTheirPlanesAndTheOverlayIsTheLarger) {
    RecordedLine line;
    line.Make({6}, false, [](int n) {
        return n == 1 ? ChannelLayout::HfOnly : n == 2 ? ChannelLayout::LfOnly : ChannelLayout::Both;
    });
    ViewRig rig(40);
    rig.view.Resize(30, 100);
    ASSERT_TRUE(rig.view.OpenPath(line.File(0)));
    const PlaneSet& planes = rig.view.Images().Display();
    // Planes are row-major: sample r of column c sits at r * width + c.
    const auto at = [&](const std::vector<std::uint8_t>& plane, int c, int r) {
        return plane[static_cast<std::size_t>(r) * static_cast<std::size_t>(planes.width) + static_cast<std::size_t>(c)];
    };
    // Samples 0 to 1599 are checked in steps of 37.
    for (int r = 0; r < 1600; r += 37) {
        const auto hf0 = test::EnvelopeOf(0, 0)[static_cast<std::size_t>(r)];
        const auto lf0 = test::EnvelopeOf(0, 50)[static_cast<std::size_t>(r)];
        ASSERT_EQ(at(planes.overlay, 0, r), std::max(hf0, lf0));
        ASSERT_EQ(at(planes.lf, 1, r), 0);
        ASSERT_EQ(at(planes.overlay, 1, r), at(planes.hf, 1, r));
        ASSERT_EQ(at(planes.hf, 2, r), 0);  // selector 2: an all-zero HF column
        ASSERT_EQ(at(planes.lf, 2, r), test::EnvelopeOf(2, 50)[static_cast<std::size_t>(r)]);
        ASSERT_EQ(at(planes.overlay, 2, r), at(planes.lf, 2, r));
    }
}

// Each case builds a two-file line, damages it, then opens the first file. The open must fail with
// exactly one message of the given text, leave nothing open and leave no wait state active.
TEST(DataSetView, FailuresOfTheDataSetAreReportedAndNothingOpens) {
    struct Case {
        const char* what;
        void (*damage)(RecordedLine&);
        std::string message;
    };
    const Case cases[] = {
        {"a log naming a missing file", [](RecordedLine& l) { std::filesystem::remove(l.File(1)); },
         "ERROR: A file in the data set is missing"},
        {"a file that is not VMB",
         [](RecordedLine& l) {
             // Opening for both input and output keeps the file's length, so only its first three
             // bytes are overwritten.
             std::fstream f(l.File(1), std::ios::in | std::ios::out | std::ios::binary);
             f.write("XYZ", 3);
         },
         "Error: A file that is not VMB type was encountered"},
        {"the log missing", [](RecordedLine& l) { std::filesystem::remove(l.writer.LogPath()); },
         "Error: the log file for this data set is missing; unable to proceed!"},
    };
    for (const Case& c : cases) {
        RecordedLine line;
        line.Make({10, 10}, false);
        c.damage(line);
        ViewRig rig(40);
        rig.view.Resize(30, 100);
        EXPECT_FALSE(rig.view.OpenPath(line.File(0))) << c.what;
        EXPECT_FALSE(rig.view.IsOpen()) << c.what;
        ASSERT_EQ(rig.host.MessageTexts().size(), 1u) << c.what;
        EXPECT_EQ(rig.host.MessageTexts()[0], c.message) << c.what;
        EXPECT_EQ(rig.host.WaitDepth(), 0) << c.what;
    }
}

// A line whose only file holds zero pings opens nothing and reports kNoPingsMessage as its only
// message.
TEST(DataSetView, ADataSetWithoutPingsIsRefused) {
    RecordedLine line;
    line.Make({0}, false);
    ViewRig rig(40);
    rig.view.Resize(30, 100);
    EXPECT_FALSE(rig.view.OpenPath(line.File(0)));
    EXPECT_EQ(rig.host.MessageTexts(), std::vector<std::string>{std::string(kNoPingsMessage)});
    EXPECT_FALSE(rig.view.IsOpen());
}

// Only the second file's header is rewritten as Huffman, while its records stay plain. Every ping
// must still read correctly with no message.
TEST(DataSetView, TheFirstFilesHeaderDecidesCodingForTheWholeDataSet) {
    // Plain records with a Huffman header on the second file read as plain.
    RecordedLine line;
    line.Make({10, 10}, false);
    line.writer.WriteVmb(1, true);
    ViewRig rig(40);
    rig.view.Resize(15, 100);
    ASSERT_TRUE(rig.view.OpenPath(line.File(0)));
    EXPECT_TRUE(rig.host.Messages().empty());
    ExpectBufferHolds(rig.view, "mixed headers");
}

// The line holds 12 Huffman-coded pings. stored keeps each ping's block in file order, so ping 5
// begins at kVmbFirstRecordOffset plus the sizes of blocks 0 to 4.
TEST(DataSetView, ADamagedHuffmanBlockIsReportedOnceAndTheRestReplays) {
    RecordedLine line;
    line.Make({12}, true);
    // Cut ping 5's block short by overwriting the next entry's offset.
    std::string bytes = test::ReadBytes(line.File(0));
    const auto& stored = line.writer.files[0].stored;
    std::uint32_t offset5 = kVmbFirstRecordOffset;
    for (int i = 0; i < 5; ++i) offset5 += static_cast<std::uint32_t>(stored[static_cast<std::size_t>(i)].size());
    // Garbage over the middle of ping 5's coded bits ends its block early or malformed.
    for (std::size_t i = 0; i < stored[5].size() / 2; ++i) bytes[offset5 + stored[5].size() / 2 + i] = '\0';
    test::WriteFileText(line.File(0), bytes);
    ViewRig rig(40);
    rig.view.Resize(12, 100);
    // The open still succeeds. One message names ping 5, its column is blank, its neighbours show
    // their own pings, and the store keeps a status other than Ok. A later Redraw must not report
    // the damage a second time.
    ASSERT_TRUE(rig.view.OpenPath(line.File(0)));
    ASSERT_EQ(rig.host.MessageTexts().size(), 1u);
    EXPECT_NE(rig.host.MessageTexts()[0].find("Ping 5 (file 001_1432.vmb, entry 5) is damaged"), std::string::npos)
        << rig.host.MessageTexts()[0];
    EXPECT_EQ(PingInColumn(rig.view, 5), -1);  // shown blank
    for (int c : {0, 4, 6, 11}) EXPECT_EQ(PingInColumn(rig.view, c), c);
    EXPECT_NE(rig.view.Store().Status(5), VmbPingStatus::Ok);
    rig.view.Redraw();
    EXPECT_EQ(rig.host.MessageTexts().size(), 1u);
}

// 300 pings are opened at ping 150. The buffer is 80 wide for a 30-column view and 240 for 120
// columns. Both resizes keep the window at 150, and the buffer still holds the right pings
// afterwards.
TEST(DataSetView, AWiderViewReallocatesTheBufferAndKeepsTheWindow) {
    RecordedLine line;
    line.Make({300}, false);
    ViewRig rig(40);
    rig.view.Resize(30, 100);
    ASSERT_TRUE(rig.view.OpenPath(line.File(0), 150));
    EXPECT_EQ(rig.view.BufferWidth(), 80);
    rig.view.Resize(120, 100);
    EXPECT_EQ(rig.view.BufferWidth(), 240);
    EXPECT_EQ(rig.view.Place().windowStart, 150);
    ExpectBufferHolds(rig.view, "after widening");
    rig.view.Resize(20, 50);
    EXPECT_EQ(rig.view.Place().windowStart, 150);
    ExpectBufferHolds(rig.view, "after narrowing");
    // A view made wider while no line is open gets its buffer at the next opening.
    ViewRig closed(40);
    closed.view.Resize(100, 50);
    ASSERT_TRUE(closed.view.OpenPath(line.File(0), 10));
    EXPECT_EQ(closed.view.BufferWidth(), 200);
    EXPECT_EQ(closed.view.Place().count, 200);
}

// Closing clears the image to white. Opening a 5-ping line after a 50-ping one must leave columns
// 5 to 29 blank, so nothing from the first line survives in the planes.
TEST(DataSetView, CloseClearsAndAnotherOpenStartsWithCleanPlanes) {
    RecordedLine big;
    big.Make({50}, false);
    RecordedLine small;
    small.Make({5}, false);
    ViewRig rig(40);
    rig.view.Resize(30, 100);
    ASSERT_TRUE(rig.view.OpenPath(big.File(0)));
    rig.view.FileClose();
    EXPECT_FALSE(rig.view.IsOpen());
    EXPECT_EQ(rig.view.Image().pixel(5, 5), 0xFFFFFFFFu);
    ASSERT_TRUE(rig.view.OpenPath(small.File(0)));
    for (int c = 5; c < 30; ++c) EXPECT_EQ(PingInColumn(rig.view, c), -1) << c;
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Counts the steps of an opening and cancels at a chosen one.
class ScriptedProgress final : public OpenProgress {
public:
    // Step reports a cancel on the step whose one-based count equals m_cancelAt. Zero never
    // matches, so such a progress never cancels.
    explicit ScriptedProgress(int cancelAtStep) : m_cancelAt(cancelAtStep) {}
    void Begin(int total) override { m_total = total; }
    bool Step(int done) override {
        m_lastDone = done;
        // Pre-incrementing makes the first call step 1.
        return ++m_steps != m_cancelAt;
    }
    void End() override { ++m_ends; }
    int m_cancelAt;
    int m_total = 0;
    int m_steps = 0;
    int m_lastDone = -1;
    int m_ends = 0;
};

// The 300-ping line fills a 200-wide buffer, stepping every 64 pings: done is 0, 64, 128 and 192,
// giving four steps. Cancelling at step 2 stops after the first 64 pings. End runs exactly once
// either way, and a cancel produces no message.
TEST(DataSetView, OpeningShowsProgressAndCancelEndsItBetweenPings) {
    RecordedLine line;
    line.Make({300}, true);
    {
        ScriptedProgress progress(0);  // never cancels
        test::ViewRig rig(100);
        rig.view.SetProgress(&progress);
        rig.view.Resize(50, 80);
        ASSERT_TRUE(rig.view.OpenPath(line.File(0)));
        EXPECT_EQ(progress.m_total, 200);
        EXPECT_EQ(progress.m_steps, 4);  // 200 pings in steps of 64
        EXPECT_EQ(progress.m_lastDone, 192);
        EXPECT_EQ(progress.m_ends, 1);
        EXPECT_EQ(rig.view.PingsRead(), 200);
        // Scrolling reads without the progress window.
        while (rig.view.Scroll(ScrollCommand::PageRight) && rig.view.Place().windowStart < 250) {
        }
        EXPECT_EQ(progress.m_steps, 4);
    }
    ScriptedProgress progress(2);
    test::ViewRig rig(100);
    rig.view.SetProgress(&progress);
    rig.view.Resize(50, 80);
    EXPECT_FALSE(rig.view.OpenPath(line.File(0)));
    EXPECT_FALSE(rig.view.IsOpen());
    EXPECT_EQ(rig.view.PingsRead(), 64);  // the pings before Cancel, no more
    EXPECT_TRUE(rig.host.Messages().empty());
    EXPECT_EQ(progress.m_ends, 1);
    EXPECT_EQ(rig.host.WaitDepth(), 0);
}

// A queued nullopt makes the file dialog return nothing, so FileOpen fails without a message. The
// dialog must offer "*.vmb" and require an existing file. The second call opens the queued file,
// and a third call fails because a data set is already open.
TEST(DataSetView, FileOpenAsksForAnExistingVmbFileAndCancelOpensNothing) {
    RecordedLine line;
    line.Make({10}, false);
    test::ViewRig rig(40);
    rig.view.Resize(30, 80);
    rig.host.QueueFile(std::nullopt);
    EXPECT_FALSE(rig.view.FileOpen());
    ASSERT_EQ(rig.host.FileDialogs().size(), 1u);
    EXPECT_EQ(rig.host.FileDialogs()[0].initialName, "*.vmb");
    EXPECT_TRUE(rig.host.FileDialogs()[0].mustExist);
    EXPECT_TRUE(rig.host.Messages().empty());
    rig.host.QueueFile(line.File(0));
    EXPECT_TRUE(rig.view.FileOpen());
    EXPECT_TRUE(rig.view.IsOpen());
    EXPECT_FALSE(rig.view.FileOpen());  // Open is offered only while no data set is open
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The second file's 20 pings follow the first file's 30, so job column c holds record 31 + c,
// which is ping 30 + c. Because the print planes are row-major, hf[c] is sample 0 of column c.
// Column 20 keeps record number 0. The display store and planes must be unaffected.
TEST(DataSetView, AJobReadsOneFileIntoThePrintSetWithItsOwnStore) {
    RecordedLine line;
    line.Make({30, 20}, true);
    test::ViewRig rig(40);
    rig.view.Resize(30, 80);
    ASSERT_TRUE(rig.view.OpenPath(line.File(0)));
    CPingImages images;
    ASSERT_TRUE(images.AllocatePrint());
    CPingStore jobStore;
    ASSERT_TRUE(jobStore.Allocate(kPrintPlaneWidth));
    ASSERT_TRUE(rig.view.Reader().ReadFilePings(1, 20, 0, 0, images.Print(), jobStore));
    for (int c = 0; c < 20; ++c) {
        EXPECT_EQ(jobStore.Record(c).RecordNumber(), 31 + c);
        EXPECT_EQ(images.Print().hf[static_cast<std::size_t>(c)], test::EnvelopeOf(30 + c, 0)[0]);
    }
    EXPECT_EQ(jobStore.Record(20).RecordNumber(), 0);  // beyond the request: untouched
    // The display's pings are untouched.
    EXPECT_EQ(rig.view.Store().Record(0).RecordNumber(), 1);
    EXPECT_EQ(PingInColumn(rig.view, 0), 0);
}

}  // namespace
}  // namespace velmora
