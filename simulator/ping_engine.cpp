/*
 * Turns the parameter blocks, the sounder traits and the survey model into one ping. First each
 * transmitting channel's multiplexer steps on, and the bottom each channel sees is worked out. The
 * display window is then set from the primary channel, each channel's echo is synthesised, and the
 * ping record plus any requested carrier records are encoded into buffers the engine keeps.
 * Between pings the engine remembers each channel's tracked depth and transducer; Reset clears
 * both, and SkipPings steps the transducers. Random numbers come from generators seeded from the
 * engine seed mixed with the request's serial, not from one running generator.
 */
#include "simulator/ping_engine.h"

#include "common/carrier_record.h"
#include "common/ping_record.h"
#include "common/record_builder.h"
#include "simulator/carrier_synthesis.h"
#include "simulator/multiplexer.h"
#include "simulator/sim_random.h"
#include "simulator/window.h"
#include "simulator/working_units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::sim {

namespace {

// This is the standard deviation of the Gaussian term added to the modelled heave on each ping.
constexpr double kHeaveNoise = 0.02;  // m

// Naming each channel's fields lets echoFor and BlockFields serve HF and LF with the same code.
struct ChannelFields {
    Field on, power, agc, gain, processingGain, sensitivity, txBlank, pulse, draft, muxCode;
};
constexpr ChannelFields kHfFields{Field::HfOnFlag, Field::HfPower, Field::HfAgc, Field::HfGain,
                                  Field::HfProcessingGain, Field::HfSensitivity, Field::HfTxBlank, Field::HfPulse,
                                  Field::HfDraft, Field::HfMuxCode};
constexpr ChannelFields kLfFields{Field::LfOnFlag, Field::LfPower, Field::LfAgc, Field::LfGain,
                                  Field::LfProcessingGain, Field::LfSensitivity, Field::LfTxBlank, Field::LfPulse,
                                  Field::LfDraft, Field::LfMuxCode};

// Rounds to the nearest whole number and clamps into T's range before the cast. For uint16_t,
// 70000.4 gives 65535 and −3.6 gives 0.
template <typename T>
T ClampTo(double v) {
    return static_cast<T>(std::clamp(std::round(v), static_cast<double>(std::numeric_limits<T>::min()),
                                     static_cast<double>(std::numeric_limits<T>::max())));
}

// A pulse code past the end of its table uses the last pulse type instead of reading beyond the
// table.
double PulseLengthMs(bool lf, std::uint32_t code) {
    if (lf) return kLfPulseTypes[std::min<std::size_t>(code, kLfPulseTypes.size() - 1)].lengthMs;
    return kHfPulseTypes[std::min<std::size_t>(code, kHfPulseTypes.size() - 1)].lengthMs;
}

// A channel with no digitised depth is recorded with depth 0.
ChannelBlockFields BlockFields(const ParameterBlocks& b, const ChannelFields& f, const EchoResult& echo,
                               std::optional<float> depth, int transducer) {
    ChannelBlockFields c;
    c.transmitPower = static_cast<std::uint8_t>(b.Get(f.power));
    c.receiveGain = echo.receiveGain;
    c.pulseType = static_cast<std::uint8_t>(b.Get(f.pulse));
    c.filterType = static_cast<std::uint8_t>(b.Get(f.pulse));  // the receive filter matches the pulse
    c.draft = static_cast<std::uint16_t>(b.Get(f.draft));
    c.depth = depth.value_or(0.0f);
    c.multiplexerChannel = static_cast<std::uint8_t>(transducer);
    c.echoStrength = echo.echoStrength;
    c.processingGain = static_cast<std::uint8_t>(b.Get(f.processingGain));
    c.sensitivity = static_cast<std::uint8_t>(b.Get(f.sensitivity));
    c.transmitBlanking = static_cast<std::uint16_t>(b.Get(f.txBlank));
    c.echoThreshold = echo.echoThreshold;
    c.envelope = echo.envelope;
    return c;
}

}  // namespace

bool HfTransmits(const ParameterBlocks& blocks, const SounderTraits& traits) {
    return traits.HfFitted() && blocks.Get(Field::HfOnFlag) != 0;
}

bool LfTransmits(const ParameterBlocks& blocks, const SounderTraits& traits) {
    return traits.LfFitted() && blocks.Get(Field::LfOnFlag) != 0;
}

PingEngine::PingEngine(std::uint64_t seed)
    : m_survey(seed),
      m_seed(seed),
      m_noise(seed),
      m_ping(kMaxPingRecordSize),
      m_hfCarrier(kCarrierBufferSize),
      m_lfCarrier(kCarrierBufferSize) {
    // This is a constant per seed, 1000 times a hash-derived number, and it is added to every
    // pinger arrival time in MakePing.
    m_pingerOffsetMs = 1000.0 * HashUniform(MixBits(seed, 7), 0);
}

// A transducer of 0 means none used yet. NextTransducer from 0 starts its search at 1, so the next
// ping uses the lowest selected transducer.
void PingEngine::Reset() {
    m_hfTracked.reset();
    m_lfTracked.reset();
    m_hfTransducer = 0;
    m_lfTransducer = 0;
}

void PingEngine::SkipPings(std::uint64_t count, const ParameterBlocks& blocks, const SounderTraits& traits) {
    // A selection of k transducers repeats every k steps; 840 is a multiple of 1..8.
    for (std::uint64_t i = 0; i < count % 840; ++i) {
        if (HfTransmits(blocks, traits)) m_hfTransducer = NextTransducer(blocks.Get(Field::HfMuxCode), m_hfTransducer);
        if (LfTransmits(blocks, traits)) m_lfTransducer = NextTransducer(blocks.Get(Field::LfMuxCode), m_lfTransducer);
    }
}

PingOutput PingEngine::MakePing(const ParameterBlocks& b, const SounderTraits& traits, const PingRequest& request) {
    PingOutput out;
    const bool hfOn = HfTransmits(b, traits);
    const bool lfOn = LfTransmits(b, traits);
    // The lengths are cleared first, so PingRecord and both carrier spans are empty when no ping
    // or no carrier is made.
    m_pingLength = m_hfCarrierLength = m_lfCarrierLength = 0;
    if (!hfOn && !lfOn) return out;

    const int units = static_cast<int>(b.Get(Field::Units));
    // mpu converts working units to metres; the survey model and the echo inputs are in metres.
    const double mpu = MetresPerUnit(units);
    const double t = static_cast<double>(request.timeMs) / 1000.0;
    SimRandom random(MixBits(m_seed, request.serial));

    // What lies under the vessel now.
    const double along = m_survey.AlongTrack(t);
    const double hard = m_survey.HardBottomDepth(along);
    const double mud = m_survey.MudThickness(along);
    const double tide = m_survey.Tide(t);
    // The heave noise draws from this ping's own generator, so it depends only on the seed and the
    // serial.
    const double heave = m_survey.Heave(t) + kHeaveNoise * random.Gaussian();
    if (hfOn) m_hfTransducer = NextTransducer(b.Get(Field::HfMuxCode), m_hfTransducer);
    if (lfOn) m_lfTransducer = NextTransducer(b.Get(Field::LfMuxCode), m_lfTransducer);
    // HF sees the top of the mud (hard − mud), while LF sees the hard bottom. Both are shifted by
    // tide, heave and the transducer's offset. An off channel can still hold transducer 0, so at
    // least 1 is passed.
    const double hfBottom = hard - mud + tide + heave + m_survey.TransducerOffset(std::max(m_hfTransducer, 1));
    const double lfBottom = hard + tide + heave + m_survey.TransducerOffset(std::max(m_lfTransducer, 1));

    // The sounder converts echo times with its own sound speed.
    const double soundSpeed = b.Get(Field::SoundSpeed) * mpu;  // m/s
    // k rescales the depth below the draft to what the sounder computes with its own sound speed.
    // With a setting of 1500, water at 1480, a draft of 0.5 and a bottom at 20.5, the apparent
    // depth is 0.5 + 20 × 1.0135 ≈ 20.77 m.
    const double k = soundSpeed / m_survey.WaterSoundSpeed();
    const auto apparent = [k](double depth, double draft) { return draft + (depth - draft) * k; };
    // Drafts are in hundredths of a working unit, so 50 in metres is 0.5 m.
    const double hfDraft = b.Get(Field::HfDraft) / 100.0 * mpu;
    const double lfDraft = b.Get(Field::LfDraft) / 100.0 * mpu;

    // The window, following the primary channel's bottom with automatic phase.
    const bool primaryLf = lfOn && (!hfOn || b.Get(Field::PrimaryChannel) != 0);
    const double followed = primaryLf ? apparent(lfBottom, lfDraft) : apparent(hfBottom, hfDraft);
    WindowSettings ws;
    ws.rangeCode = b.Get(Field::Range);
    ws.phase = b.Get(Field::Phase);
    ws.autoPhase = b.Get(Field::AutoPhase) != 0;
    ws.minDepth = b.Get(Field::MinDepth);
    ws.maxDepth = b.Get(Field::MaxDepth);
    ws.capabilityLow = traits.capabilityLow;
    // ComputeWindow works in working units, so the followed depth is divided by mpu here and the
    // window edges are multiplied back to metres below.
    const Window window = ComputeWindow(ws, followed / mpu);
    out.phase = window.phase;
    out.windowTop = window.top;
    out.windowBottom = window.bottom;
    // True depths are filled in for both channels, even one that is switched off.
    out.hfTrueDepth = apparent(hfBottom, hfDraft) / mpu;
    out.lfTrueDepth = apparent(lfBottom, lfDraft) / mpu;
    out.hfTransducer = hfOn ? m_hfTransducer : 0;
    out.lfTransducer = lfOn ? m_lfTransducer : 0;

    const bool pinger = b.Get(Field::PingerModeFlag) == 1;
    const std::optional<double> bar =
        b.Get(Field::BarCheckFlag) != 0 ? std::optional<double>(b.Get(Field::BarCheckDepth) * mpu) : std::nullopt;
    const auto echoFor = [&](bool lf, double bottom, double draft, std::optional<double> tracked, EchoResult& echo) {
        const ChannelFields& f = lf ? kLfFields : kHfFields;
        EchoInputs in;
        in.lf = lf;
        in.pulseLengthMs = PulseLengthMs(lf, b.Get(f.pulse));
        in.power = static_cast<int>(b.Get(f.power));
        in.agc = b.Get(f.agc) != 0;
        in.gain = static_cast<int>(b.Get(f.gain));
        in.processingGain = static_cast<int>(b.Get(f.processingGain));
        in.sensitivity = static_cast<int>(b.Get(f.sensitivity));
        in.tvg = static_cast<int>(b.Get(Field::TVG));
        // Transmit blanking is held in tenths of a working unit.
        in.txBlank = b.Get(f.txBlank) / 10.0 * mpu;
        in.draft = draft;
        in.soundSpeedSetting = soundSpeed;
        in.waterSoundSpeed = m_survey.WaterSoundSpeed();
        in.windowTop = window.top * mpu;
        in.windowBottom = window.bottom * mpu;
        in.bottomDepth = bottom;
        // Only LF is given an upper layer, the HF bottom at the top of the mud.
        if (lf) in.upperLayerDepth = hfBottom;
        in.barDepth = bar;
        in.gateCentre = tracked;
        in.gateWidth = b.Get(Field::GateWidth) * mpu;
        in.pingerMode = pinger;
        // For example, with an offset of 300 ms, no slew, a hard bottom at 30 m and water at 1500
        // m/s: 300 + 0 + 10 + 1000 = 1310 ms.
        in.pingerArrivalMs = m_pingerOffsetMs + request.pingerSlewMs + 500.0 * hard / m_survey.WaterSoundSpeed() +
                             1000.0;
        // Each channel seeds its own generator, so HF and LF draw different numbers for the same
        // serial.
        SimRandom channelRandom(MixBits(m_seed ^ (lf ? 0x4C46ull : 0x4846ull), request.serial));
        SynthesizeEcho(in, m_noise, channelRandom, echo);
    };

    std::optional<float> hfDepth;
    std::optional<float> lfDepth;
    if (hfOn) {
        echoFor(false, hfBottom, hfDraft, m_hfTracked, m_hfEcho);
        // A ping that digitises no bottom stores nullopt here, so the next ping's gate has no
        // centre.
        m_hfTracked = m_hfEcho.depth;
        if (m_hfEcho.depth) hfDepth = static_cast<float>(*m_hfEcho.depth / mpu);
    }
    if (lfOn) {
        echoFor(true, lfBottom, lfDraft, m_lfTracked, m_lfEcho);
        m_lfTracked = m_lfEcho.depth;
        if (m_lfEcho.depth) lfDepth = static_cast<float>(*m_lfEcho.depth / mpu);
    }
    out.hfDepth = hfDepth;
    out.lfDepth = lfDepth;

    PingRecordFields rec;
    PingHeaderFields& h = rec.header;
    h.recordNumber = request.recordNumber;
    const std::uint32_t tod = request.timeOfDayMs;
    // For example, 45,296,789 ms splits into 12 h, 34 min, 56 s and 789 ms.
    h.hour = static_cast<std::uint8_t>(tod / 3'600'000);
    h.minute = static_cast<std::uint8_t>(tod / 60'000 % 60);
    h.second = static_cast<std::uint8_t>(tod / 1000 % 60);
    h.milliseconds = static_cast<std::uint16_t>(tod % 1000);
    h.units = static_cast<std::uint8_t>(units);
    h.soundSpeed = static_cast<std::uint16_t>(b.Get(Field::SoundSpeed));
    h.windowStart = ClampTo<std::uint16_t>(window.top);
    h.windowEnd = ClampTo<std::uint16_t>(window.bottom);
    // Heave and tide are in hundredths of a working unit; only heave is signed.
    h.heave = ClampTo<std::int16_t>(heave / mpu * 100.0);
    h.heaveLatency = 20;
    h.tide = ClampTo<std::uint16_t>(tide / mpu * 100.0);
    h.tideLatency = 5;
    const SurveyPosition position = m_survey.Position(t);
    h.latitude = position.latitude;
    h.longitude = position.longitude;
    h.positionLatency = 120;
    // The ping latency is the two-way travel time to the window bottom in milliseconds, plus 15. A
    // bottom at 100 m with 1500 m/s gives 133.3 + 15, which rounds to 148.
    h.pingLatency = ClampTo<std::uint16_t>(2000.0 * window.bottom * mpu / soundSpeed + 15.0);
    h.pingerMode = pinger ? 1 : 0;
    h.primaryChannel = static_cast<std::uint8_t>(b.Get(Field::PrimaryChannel));
    if (request.event) {
        rec.event.source = request.event->source;
        rec.event.number = request.eventNumber;
        rec.event.text = request.event->Text();
    }
    // The layout matches the transmitting channels. MakePing returned earlier when neither channel
    // transmits, so LfOnly here always means LF is on.
    rec.channels = hfOn && lfOn ? ChannelLayout::Both : hfOn ? ChannelLayout::HfOnly : ChannelLayout::LfOnly;
    if (hfOn) rec.hf = BlockFields(b, kHfFields, m_hfEcho, hfDepth, m_hfTransducer);
    if (lfOn) rec.lf = BlockFields(b, kLfFields, m_lfEcho, lfDepth, m_lfTransducer);
    m_pingLength = BuildPingRecord(rec, m_ping);
    out.pingLength = m_pingLength;

    const double top = window.top * mpu;
    const double bottom = window.bottom * mpu;
    // A carrier record is made only for a transmitting channel that was asked for one. Otherwise
    // its length stays 0 from the clearing at the start.
    if (hfOn && request.hfCarrier) {
        m_hfCarrierLength = BuildCarrier(false, request, m_hfEcho, top, bottom, hfDraft, soundSpeed, m_hfCarrier);
    }
    if (lfOn && request.lfCarrier) {
        m_lfCarrierLength = BuildCarrier(true, request, m_lfEcho, top, bottom, lfDraft, soundSpeed, m_lfCarrier);
    }
    out.hfCarrierLength = m_hfCarrierLength;
    out.lfCarrierLength = m_lfCarrierLength;
    return out;
}

// Returns 0 and writes nothing when the plan has no samples. Each channel keeps its own
// synthesizer in the engine, passed in by reference.
std::size_t PingEngine::BuildCarrier(bool lf, const PingRequest& request, const EchoResult& echo, double top,
                                     double bottom, double draft, double soundSpeed, std::vector<std::uint8_t>& out) {
    const CarrierPlan plan = PlanCarrier(lf ? kLfFrequencyKHz : kHfFrequencyKHz, top, bottom, draft, soundSpeed);
    if (plan.samples == 0) return 0;
    // This seed differs from the echo seeds, so the carrier noise does not repeat the echo's draws
    // for the same serial.
    SimRandom random(MixBits(m_seed ^ (lf ? 0xC4Full : 0xC4Eull), request.serial));
    CarrierSynthesizer& synthesizer = lf ? m_lfCarrierSynthesizer : m_hfCarrierSynthesizer;
    const std::span<const std::int16_t> samples =
        synthesizer.Synthesize(plan, echo.envelope, top, bottom, draft, soundSpeed, m_noise, random);
    CarrierRecordFields fields;
    // LF records carry kLfChannelBit, and HF records carry 0.
    fields.channelIdentifier = lf ? kLfChannelBit : 0;
    fields.recordNumber = request.recordNumber;
    fields.dataRate = static_cast<float>(plan.dataRate);
    fields.recordingDelay = plan.recordingDelay;
    fields.samples = samples;
    return BuildCarrierRecord(fields, out);
}

}  // namespace velmora::sim
