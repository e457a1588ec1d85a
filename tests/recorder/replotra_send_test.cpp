// Replotra's Send Data job on lines written to disk and the emulated
// recorder: the paper shows the echogram Replotra draws on screen, for each
// model; the per-column fix and label stores; a recorder that stops answering
// ends the job after one time-out; Cancel ends it between pings.
#include "platform/host/scripted_host.h"
#include "platform/parport/emulated_recorder.h"
#include "event_fields.h"
#include "replay_rig.h"
#include "replotra/core/replotra_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmora {
namespace {

using test::RecordedLine;
using test::ViewRig;

struct SendRig {
    ViewRig rig{200};
    VirtualClock clock;
    EmulatedRecorder port;
    CReplotraRecorder recorder{rig.host, clock};

    explicit SendRig(int unitType, int displayMode = 3, int contrast = 0)
        : port(static_cast<RecorderModel>(unitType)) {
        RecorderSettings settings;
        settings.unitType = unitType;
        settings.displayMode = displayMode;
        settings.contrast = contrast;
        recorder.ApplySettings(settings);
        recorder.SetPort(&port);
    }
    bool Open(const std::string& path, int clientWidth, int clientHeight) {
        rig.view.Resize(clientWidth, clientHeight);
        return rig.view.OpenPath(path, 0);
    }
    RecorderJobResult Send(RecorderJobProgress* progress = nullptr) {
        if (!recorder.Init()) return RecorderJobResult::NotReady;
        return recorder.RecorderJob(rig.view.Reader(), rig.view.JobPlanes(), rig.view.Values().annotation, progress);
    }
};

// Where sample r of a single-band line lies on each model's paper (dot order).
int SampleDot(int unitType, int r) {
    switch (unitType) {
        case 1: return 448 + 2 * r;  // each sample twice: 448 + 2r and 449 + 2r
        case 2: return 224 + r;
        default: return 1663 - r;
    }
}

// The paper against the screen, ping by ping and sample by sample. The screen
// is drawn one row per sample (client height 1600) in grey without embedded
// text, so its darkness at row r is the sample value v itself (palette entry
// 255 - v at contrast 0). A paper dot is either the same echo or a mark:
// - echo: the EPC models keep v / 4 in six bits (0..63), shown as dot x
//   255 / 63: the two dropped bits and the scaling differ from v by at most
//   4 of 255; the TDU-850 prints v itself (tolerance 0).
// - mark: grid lines, labels and the fix text set a dot to 0 or to the
//   maximum, whatever the echo; on a line they cover a small part of the band
//   (tenth, twentieth and dotted hundredth lines, label glyph columns).
// Screen rows drawn as blue grid lines are not compared.
TEST(ReplotraSend, ThePaperShowsTheEchogramOfReplotrasScreenForEveryModel) {
    RecordedLine line;
    line.Make({60, 40}, true);
    for (int unitType : {1, 2, 3}) {
        SCOPED_TRACE(unitType);
        SendRig send(unitType);
        ASSERT_TRUE(send.Open(line.File(0), 100, kPlaneRows));
        ASSERT_EQ(send.Send(), RecorderJobResult::Done);
        const auto& paper = send.port.Paper();
        ASSERT_EQ(paper.size(), 100u);
        EXPECT_EQ(send.recorder.LinesSent(), 100u);
        EXPECT_EQ(send.port.StrayBytes(), 0u);
        const QImage& screen = send.rig.view.Image();
        const int max = ModelMaxDot(static_cast<RecorderModel>(unitType));
        const int tolerance = unitType == 3 ? 0 : 4;
        int compared = 0;
        for (int p = 0; p < 100; ++p) {
            int marks = 0;
            for (int r = 0; r < kPlaneRows; ++r) {
                const QRgb pixel = screen.pixel(p, r);
                if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel)) continue;  // grid line
                const int screenDark = 255 - qRed(pixel);
                const int dot = paper[static_cast<std::size_t>(p)][static_cast<std::size_t>(SampleDot(unitType, r))];
                const int paperDark = dot * 255 / max;
                if (std::abs(paperDark - screenDark) <= tolerance) {
                    ++compared;
                    continue;
                }
                ASSERT_TRUE(dot == 0 || dot == max) << "ping " << p << " sample " << r << ": paper " << paperDark
                                                    << ", screen " << screenDark;
                ++marks;
            }
            // Labels take their 56 first lines; otherwise grid lines only.
            EXPECT_LT(marks, p < kLabelLines ? kPlaneRows / 4 : kPlaneRows / 10) << "ping " << p;
        }
        EXPECT_GT(compared, 100 * kPlaneRows * 9 / 10);
    }
}

// A line with a window change, events of each kind and feet as units.
void MakeEventLine(RecordedLine& line) {
    line.writer.AddFile(14, 32);
    for (int n = 0; n < 40; ++n) {
        PingRecordFields f = test::LinePing(static_cast<std::uint16_t>(n + 1));
        f.header.units = 1;
        f.header.windowStart = n < 20 ? 0 : 10;
        f.header.windowEnd = n < 20 ? 100 : 60;
        if (n == 5) f.event = test::MakeEvent(2, 7, "FIX 101");
        if (n == 25) f.event = test::MakeEvent(1, 8, "");
        const auto e = test::EnvelopeOf(n, 0);
        f.hf.envelope = e;
        f.lf.envelope = e;
        line.writer.AddPing(f);
    }
    line.writer.Write();
}

TEST(ReplotraSend, FixAndLabelStoresFollowTheEventsAndTheWindow) {
    RecordedLine line;
    MakeEventLine(line);
    SendRig send(1);
    ASSERT_TRUE(send.Open(line.File(0), 40, 200));
    ASSERT_EQ(send.Send(), RecorderJobResult::Done);
    const CReplotraRecorder& r = send.recorder;
    // Labels restart where the window changes, and at the job's first ping.
    for (int j = 0; j < 40; ++j) EXPECT_EQ(r.LabelItem(j).start, j == 0 || j == 20 ? 1 : 0) << j;
    EXPECT_STREQ(r.LabelItem(0).labels[10].data(), "  100ft");
    EXPECT_STREQ(r.LabelItem(20).labels[1].data(), "   15ft");
    // Source 2 carries its own text; source 1 the annotation of the screen.
    EXPECT_EQ(r.FixItem(5).start, 2);
    EXPECT_STREQ(r.FixItem(5).text.data(), "FIX 101");
    EXPECT_EQ(r.FixItem(25).start, 1);
    EXPECT_EQ(std::string(r.FixItem(25).text.data()).substr(0, 7), "M 00008");
    EXPECT_EQ(r.FixItem(6).start, 0);
    // A second job of the same line prints its labels again from the first ping.
    ASSERT_EQ(send.Send(), RecorderJobResult::Done);
    EXPECT_EQ(send.recorder.LabelItem(0).start, 1);
}

// The recorder stops answering after three lines (the data-mode command and
// three headers and lines): one time-out of 3000 ms on the virtual clock,
// one message, and the job ends; the remaining pings never wait.
TEST(ReplotraSend, ARecorderThatStopsAnsweringEndsTheJobAfterOneTimeOut) {
    RecordedLine line;
    line.Make({60, 40}, false);
    SendRig send(1);
    ASSERT_TRUE(send.Open(line.File(0), 100, 200));
    send.port.StopAnsweringAfter(13 + 3 * (3 + 4096) + 100);
    EXPECT_EQ(send.Send(), RecorderJobResult::RecorderFailed);
    EXPECT_EQ(send.port.Paper().size(), 3u);
    EXPECT_EQ(send.recorder.LinesSent(), 3u);
    ASSERT_EQ(send.rig.host.Messages().size(), 1u);
    EXPECT_EQ(send.rig.host.Messages()[0].text, kRecorderNotResponding);
    EXPECT_GE(send.clock.NowMs(), kRecorderTimeoutMs);
    EXPECT_LT(send.clock.NowMs(), kRecorderTimeoutMs + 100);
    EXPECT_FALSE(send.port.Claimed());
}

class CancelAt final : public RecorderJobProgress {
public:
    explicit CancelAt(int ping) : m_ping(ping) {}
    void Begin(int total) override { m_total = total; }
    bool Status(std::string_view text, int done) override {
        m_last = std::string(text);
        return done < m_ping;
    }
    void End() override { m_ended = true; }
    int m_ping;
    int m_total = 0;
    std::string m_last;
    bool m_ended = false;
};

TEST(ReplotraSend, CancelEndsTheJobBetweenPingsAndNoRecorderGivesAMessage) {
    RecordedLine line;
    line.Make({60, 40}, false);
    SendRig send(2);
    ASSERT_TRUE(send.Open(line.File(0), 100, 200));
    CancelAt cancel(70);
    EXPECT_EQ(send.Send(&cancel), RecorderJobResult::Cancelled);
    EXPECT_EQ(cancel.m_total, 100);
    EXPECT_EQ(cancel.m_last, "Ping 71 of 100...");
    EXPECT_TRUE(cancel.m_ended);
    EXPECT_EQ(send.port.Paper().size(), 70u);

    SendRig none(1);
    none.recorder.Setup(0, 0, false);
    ASSERT_TRUE(none.Open(line.File(0), 100, 200));
    EXPECT_EQ(none.Send(), RecorderJobResult::NotReady);
    ASSERT_EQ(none.rig.host.Messages().size(), 1u);
    EXPECT_EQ(none.rig.host.Messages()[0].text, kRecorderNoneMessage);
}

}  // namespace
}  // namespace velmora
