#pragma once
// The echo processing chain as the view assembles it, fed with records made
// by the record builder. The hand-over records what was handed on.

#include "bathyra/echo/echogram_surfaces.h"
#include "bathyra/echo/ping_dib.h"
#include "bathyra/echo/process_echo_data.h"
#include "common/data_subs.h"
#include "common/record_builder.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::test {

struct RecordingHandOver : EchoHandOver {
    bool lfSupported = false;
    bool hfSupported = false;
    bool lineRecording = false;
    RemoteControlSwitches remote;
    bool printing = false;

    int dialogRefreshes = 0;
    int recorderPings = 0;
    int labelChanges = 0;
    std::vector<std::string> annotations;
    std::vector<std::size_t> binaryLengths;
    int asciiRecords = 0;
    int recentDepths = 0;
    std::vector<std::uint16_t> lfCarriers;  // record lengths
    std::vector<std::uint16_t> hfCarriers;
    int invalidations = 0;

    bool LfCarrierSupported() const override { return lfSupported; }
    bool HfCarrierSupported() const override { return hfSupported; }
    bool LineRecording() const override { return lineRecording; }
    RemoteControlSwitches RemoteControl() const override { return remote; }
    bool RecorderPrinting() const override { return printing; }
    void RefreshPingDialogs() override { ++dialogRefreshes; }
    void RecorderPing() override { ++recorderPings; }
    void RecorderLabelsChanged() override { ++labelChanges; }
    void RecorderAnnotationWaiting(std::string_view text) override { annotations.emplace_back(text); }
    void RecordBinaryData(std::span<const std::uint8_t> record) override { binaryLengths.push_back(record.size()); }
    void RecordAsciiData() override { ++asciiRecords; }
    void RecordRecentDepths() override { ++recentDepths; }
    void RecordLfCarrier(const CarrierRecordView& r) override { lfCarriers.push_back(r.RecordLength()); }
    void RecordHfCarrier(const CarrierRecordView& r) override { hfCarriers.push_back(r.RecordLength()); }
    void Invalidate() override { ++invalidations; }
};

// Envelope samples all of one value.
inline std::array<std::uint8_t, kEnvelopeSamples> Flat(std::uint8_t value) {
    std::array<std::uint8_t, kEnvelopeSamples> samples{};
    samples.fill(value);
    return samples;
}

class EchoRig {
public:
    EchoRig() : dib(data, settings), process(data, settings, dib, surfaces, handOver) {}

    // Writes the record into the receive buffer as the sounder would deliver it.
    void Load(const PingRecordFields& fields) {
        const std::size_t length = BuildPingRecord(fields, data.PingBuffer());
        data.SetAnnouncedPingLength(static_cast<std::uint16_t>(length));
    }
    void Feed(const PingRecordFields& fields) {
        Load(fields);
        process.ProcessNewPing();
    }
    void FeedTimes(const PingRecordFields& fields, int count) {
        for (int i = 0; i < count; ++i) {
            Feed(fields);
        }
    }

    DisplaySettings settings;
    CDataSubs data;
    RecordingHandOver handOver;
    EchogramSurfaces surfaces;
    CPingDIB dib;
    CProcessEchoData process;
};

// A ping with flat envelopes over a window, no event; the fields' envelope
// spans point into this object, so it stays where it was made.
struct PingSpec {
    PingSpec(std::uint8_t hfValue, std::uint8_t lfValue, std::uint16_t windowStart = 0,
             std::uint16_t windowEnd = 20) {
        hf.fill(hfValue);
        lf.fill(lfValue);
        fields.header.windowStart = windowStart;
        fields.header.windowEnd = windowEnd;
        fields.hf.envelope = hf;
        fields.lf.envelope = lf;
    }
    PingSpec(const PingSpec&) = delete;
    PingSpec& operator=(const PingSpec&) = delete;

    std::array<std::uint8_t, kEnvelopeSamples> hf{};
    std::array<std::uint8_t, kEnvelopeSamples> lf{};
    PingRecordFields fields;
};

}  // namespace velmora::test
