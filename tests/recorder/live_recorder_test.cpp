// Bathyra's live recorder: a ping arriving while a line is sent, and a
// recorder that stops answering.
#include "bathyra/app/live_recorder.h"
#include "common/record_builder.h"
#include "recorder_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora {
namespace {

// Builds a LiveRecorder on a scripted host, a virtual clock and an emulated port of the given
// model, with hardcopy enabled. It decodes one ping record with HF envelope 160 and LF envelope
// 80, so every Ping sends the same samples against depth labels of 0 to 50.
struct LiveRig {
    explicit LiveRig(int unitType) : port(static_cast<RecorderModel>(unitType)) {
        RecorderSettings settings;
        settings.unitType = unitType;
        settings.enableFlag = 1;
        live = std::make_unique<LiveRecorder>(host, clock, &port, settings);
        EXPECT_TRUE(data.AssignDataMemory());
        hf = Samples(160);
        lf = Samples(80);
        PingRecordFields fields;
        fields.hf.envelope = hf;
        fields.lf.envelope = lf;
        const std::vector<std::uint8_t> record = MakePingRecord(fields);
        std::copy(record.begin(), record.end(), data.PingBuffer().begin());
        data.SetAnnouncedPingLength(static_cast<std::uint16_t>(record.size()));
        data.DecodePingRecord();
        labels = MakeDepthLabels(0, 50, 0, 0);
    }
    void Ping() { live->Ping(data, 3, 0, labels); }

    ScriptedHost host;
    VirtualClock clock;
    EmulatedRecorder port;
    std::unique_ptr<LiveRecorder> live;
    CDataSubs data;
    std::vector<std::uint8_t> hf;
    std::vector<std::uint8_t> lf;
    ScaleLabels labels;
};

TEST(LiveRecorder, APingDuringTheHandshakeIsNotPrintedAndTheLineGoesOn) {
    LiveRig rig(recorder_unit::kEpc9800);
    rig.live->Init();
    // One busy read makes the first byte of the line wait, and the host dispatches posted messages
    // during that wait.
    rig.port.SetBusyReads(1);
    // The message dispatched while the first byte waits delivers the next ping.
    struct NestedPing : HostClient {
        LiveRig* rig = nullptr;
        void OnHostMessage(const PostedMessage&) override { rig->Ping(); }
        void OnHostTimer(int) override {}
    } client;
    client.rig = &rig;
    rig.host.SetClient(&client);
    // This message reaches NestedPing while the first line's byte waits, so a second ping arrives
    // mid-line; it is counted as skipped and the first line still completes.
    rig.host.PostMessage({1167, 6, 0});
    rig.Ping();
    EXPECT_EQ(rig.live->PingsSkipped(), 1u);
    EXPECT_EQ(rig.live->LinesSent(), 1u);
    ASSERT_EQ(rig.port.Paper().size(), 1u);
    // Dot 448 is the first sample dot of the 9800 band.
    EXPECT_EQ(rig.port.Paper()[0][448], 160 / 4);  // overlayed: max(HF, LF) / 4
    EXPECT_TRUE(rig.host.Messages().empty());
    EXPECT_TRUE(rig.live->Printing());
}

TEST(LiveRecorder, ATimeOutIsShownOnceAndSwitchesHardcopyOff) {
    for (int unit : {recorder_unit::kEpc9800, recorder_unit::kGsp1086}) {
        LiveRig rig(unit);
        rig.live->Init();
        // From 3000 ms of virtual time on, the port stops answering; five pings check that the
        // message appears once and that later pings do not wait again.
        rig.port.StopAnsweringAfter(3000);
        for (int i = 0; i < 5; ++i) rig.Ping();
        EXPECT_EQ(rig.host.MessageTexts(), std::vector<std::string>{"Recorder is not responding"}) << unit;
        EXPECT_FALSE(rig.live->Printing());
        EXPECT_FALSE(rig.live->Hardcopy());
        EXPECT_FALSE(rig.port.Claimed());  // released with Hardcopy
        // One wait of 3000 ms in all, not one per ping.
        EXPECT_LT(rig.clock.NowMs(), 3100);
        // Switching hardcopy off is also written back into the settings, so the enable flag reads
        // 0.
        EXPECT_EQ(rig.live->Settings().enableFlag, 0);
    }
}

TEST(LiveRecorder, LabelChangesAndEventsReachThePaper) {
    LiveRig rig(recorder_unit::kEpc9800);
    rig.live->Init();
    rig.live->LabelsChanged();
    // LabelsChanged sets the counter to 509, which makes labels restart three lines later, as
    // LabelsRestartThreeLinesAfterTheEchogramSetsTheCounterTo509 shows.
    EXPECT_EQ(rig.live->Recorder().LabelCounter(), 509u);
    // The waiting annotation becomes the fix only when the next ping is printed.
    rig.live->AnnotationWaiting("FIX 7");
    rig.Ping();
    EXPECT_TRUE(rig.live->Recorder().FixActive());
    EXPECT_STREQ(rig.live->Recorder().FixText(), "FIX 7");
    ASSERT_EQ(rig.port.Paper().size(), 1u);
    EXPECT_EQ(rig.port.Paper()[0][1000], 0);  // the fix line turns the dark samples (40 of 63) white
}

}  // namespace
}  // namespace velmora
