#include "simulator/echo_synthesis.h"

#include "simulator/bottom_detector.h"
#include "simulator/float4.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora::sim {

namespace {

constexpr double kCalibration = 42.0;      // dB between the receiver output and one envelope count
constexpr double kNoiseLevel = -25.0;      // receiver input noise, dB
constexpr double kVolumeScattering = -65.0;
constexpr double kAgcTargetCounts = 190.0;
constexpr double kGainStepDb = 0.25;       // per manual gain step
constexpr double kMultipleLoss = 12.0;     // surface reflection and second bottom bounce
constexpr double kBarStrength = 8.0;       // target strength of the bar-check bar
constexpr double kUpperLayerLoss = 15.0;   // the mud top is faint to LF
constexpr double kRingDown = 0.06;         // m, decay length of the transducer's ringing

double SourceLevel(int power) { return 60.0 + 3.0 * std::clamp(power, 1, 8); }
double Absorption(bool lf) { return lf ? 8.0 : 60.0; }  // dB/km
double Backscatter(bool lf) { return lf ? -10.0 : -15.0; }
double Log10(double r) { return std::log10(std::max(r, 1.0)); }

double Tvg(int tvg, double range, double bottomRange) {
    switch (tvg) {
    case 1: return 20.0 * Log10(range);
    case 2: return 40.0 * Log10(range);
    case 3: return 20.0 * Log10(range) + 10.0 * Log10(bottomRange);
    default: return 0.0;
    }
}

// Echo level of the bottom at a true range, before the receiver.
double BottomEchoLevel(const EchoInputs& in, double range) {
    return SourceLevel(in.power) - 30.0 * Log10(range) - 2.0 * Absorption(in.lf) * range / 1000.0 + Backscatter(in.lf);
}

double Counts(double db) { return std::pow(10.0, (db - kCalibration) / 20.0); }

using Envelope = std::array<float, kEnvelopeLength>;

// Adds one echo: a rise over the pulse and an exponential tail, with speckle
// (a factor 1 + 0.2 N(0, 1), at least 0) from `speckle`, one number per
// sample. The tail's decay from sample to sample is a constant factor, so it
// is carried along by multiplication.
void AddEcho(Envelope& amp, double first, double sampleSpacing, double pulse, double tail, double peak,
             const float* speckle) {
    const std::size_t n = amp.size();
    if (peak <= 0) return;
    const double start = first / sampleSpacing;
    const double reach = (pulse + 6.0 * tail) / sampleSpacing;
    const double count = static_cast<double>(n);
    // Only the part of the echo that lies inside the window is drawn.
    const auto from = static_cast<std::size_t>(std::clamp(std::ceil(start), 0.0, count));
    const auto to = static_cast<std::size_t>(std::clamp(std::ceil(start + reach) + 1.0, 0.0, count));
    const auto speckled = [&](std::size_t i, double level) {
        return static_cast<float>(level * std::max(0.0, 1.0 + 0.2 * speckle[i - from]));
    };
    // The rise: samples less than a pulse length after the start.
    const auto riseEnd = static_cast<std::size_t>(
        std::clamp(std::ceil(start + pulse / sampleSpacing), static_cast<double>(from), static_cast<double>(to)));
    std::size_t i = from;
    for (; i < riseEnd; ++i) {
        const double x = (static_cast<double>(i) - start) * sampleSpacing;
        if (x >= pulse) break;
        amp[i] += speckled(i, peak * x / pulse);
    }
    if (i >= to) return;
    double level = peak * std::exp(-((static_cast<double>(i) - start) * sampleSpacing - pulse) / tail);
    const double decay = std::exp(-sampleSpacing / tail);
    for (; i < to; ++i) {
        amp[i] += speckled(i, level);
        level *= decay;
    }
}

// Receiver noise and volume reverberation over the whole window, four
// samples at a time. The TVG in linear terms is 1, R, R squared or R times
// the bottom factor; reverberation falls as 1/R with absorption, whose factor
// from one sample to the next is constant and so is carried by multiplication.
struct NoiseFloor {
    float firstRange = 0;  // true range of the first sample, m
    float rangeStep = 0;
    int tvgMode = 0;
    float bottomFactor = 1;
    float noiseBase = 0;   // counts at a TVG of 1
    float volumeBase = 0;
    float absorptionPerMetre = 0;  // of amplitude, natural log
    std::int32_t volumeFirst = 0;  // samples with reverberation: below the transducer, above the bottom
    std::int32_t volumeEnd = 0;
};

void FillNoiseFloor(const NoiseFloor& f, const float* receiverNoise, const float* reverbNoise, Envelope& amp) {
    // Below this the reverberation is nothing, and stopping there keeps
    // denormal numbers out of the products.
    constexpr float kNegligible = 1e-30f;
    const float step = std::exp(-f.absorptionPerMetre * f.rangeStep);
    const float step4 = step * step * step * step;
    Float4 attenuation = std::exp(-f.absorptionPerMetre * f.firstRange) * Float4{1, step, step * step, step * step * step};
    const Int4 laneIndex{0, 1, 2, 3};
    for (std::size_t i = 0; i < kEnvelopeLength; i += kFloat4Lanes) {
        const Float4 r = f.firstRange + f.rangeStep * (kLaneIndex + static_cast<float>(i));
        const Float4 rr = Max(r, Float4{} + 1.0f);
        // The TVG, and the TVG over R for the reverberation.
        Float4 tvg;
        Float4 volumeTvg;
        switch (f.tvgMode) {
        case 1: tvg = rr; volumeTvg = Float4{} + 1.0f; break;
        case 2: tvg = rr * rr; volumeTvg = rr; break;
        case 3: tvg = rr * f.bottomFactor; volumeTvg = Float4{} + f.bottomFactor; break;
        default: tvg = Float4{} + 1.0f; volumeTvg = 1.0f / rr; break;
        }
        const Int4 index = laneIndex + static_cast<std::int32_t>(i);
        const Int4 inVolume = (index >= f.volumeFirst) & (index < f.volumeEnd);
        const Float4 noise = f.noiseBase * tvg * Abs(LoadFloat4(receiverNoise + i));
        const Float4 volume = f.volumeBase * volumeTvg * attenuation * Abs(LoadFloat4(reverbNoise + i));
        StoreFloat4(amp.data() + i, noise + Where(inVolume, volume));
        attenuation *= step4;
        attenuation = Where(attenuation > kNegligible, attenuation);
    }
}

}  // namespace

void SynthesizeEcho(const EchoInputs& in, const NoiseSequence& noise, SimRandom& random, EchoResult& out) {
    alignas(16) Envelope amp;  // on the stack: no allocation per ping
    const double span = std::max(in.windowBottom - in.windowTop, 1e-3);
    const double spacing = span / static_cast<double>(kEnvelopeLength);
    // Apparent distances (as the sounder measures them) are true ones times k.
    const double k = in.soundSpeedSetting / in.waterSoundSpeed;
    const double pulse = std::max(in.soundSpeedSetting * in.pulseLengthMs / 2000.0, 0.01);
    const double bottomRange = std::max(in.bottomDepth - in.draft, 0.1);  // true
    const double scale = std::pow(2.0, std::clamp(in.processingGain, 0, 8));

    double gainDb = std::clamp(in.gain, 0, 255) * kGainStepDb;
    if (in.agc) {
        const double bottomLevel = BottomEchoLevel(in, bottomRange) + Tvg(in.tvg, bottomRange, bottomRange);
        gainDb = 20.0 * std::log10(kAgcTargetCounts / scale) + kCalibration - bottomLevel;
        gainDb = std::clamp(std::round(gainDb / kGainStepDb) * kGainStepDb, 0.0, 255 * kGainStepDb);
    }
    out.receiveGain = static_cast<std::uint8_t>(std::lround(gainDb / kGainStepDb));

    // Noise and volume reverberation (apparent range r).
    const double firstDepth = in.windowTop + 0.5 * spacing;
    const double firstRange = (firstDepth - in.draft) / k;  // true
    const double rangeStep = spacing / k;
    NoiseFloor noiseFloor;
    noiseFloor.firstRange = static_cast<float>(firstRange);
    noiseFloor.rangeStep = static_cast<float>(rangeStep);
    noiseFloor.tvgMode = in.pingerMode ? 0 : in.tvg;
    noiseFloor.bottomFactor = static_cast<float>(std::sqrt(std::max(bottomRange, 1.0)));  // 10 log Rb
    noiseFloor.noiseBase = static_cast<float>(Counts(kNoiseLevel + gainDb));
    noiseFloor.volumeBase = static_cast<float>(Counts(SourceLevel(in.power) + kVolumeScattering + gainDb));
    noiseFloor.absorptionPerMetre = static_cast<float>(std::log(10.0) * 2.0 * Absorption(in.lf) / 1000.0 / 20.0);
    if (!in.pingerMode) {
        // Volume reverberation lies between the transducer (r > 0) and the bottom.
        const auto clampIndex = [](double v) {
            return static_cast<std::int32_t>(std::clamp(v, 0.0, static_cast<double>(kEnvelopeLength)));
        };
        std::int32_t first = clampIndex(std::ceil(-firstRange / rangeStep));
        while (first < static_cast<std::int32_t>(kEnvelopeLength) && firstRange + first * rangeStep <= 0) ++first;
        noiseFloor.volumeFirst = first;
        noiseFloor.volumeEnd = std::max(first, clampIndex(std::ceil((in.bottomDepth - firstDepth) / spacing)));
    }
    const auto stretch = [&] { return noise.Stretch(random.Next()); };
    FillNoiseFloor(noiseFloor, stretch(), stretch(), amp);

    const auto addTarget = [&](double trueRange, double levelDb, double tail) {
        const double apparent = in.draft + trueRange * k;  // depth below the surface as reported
        const double tvg = Tvg(in.tvg, trueRange, bottomRange);
        AddEcho(amp, apparent - in.windowTop, spacing, pulse, tail, Counts(levelDb + gainDb + tvg), stretch());
    };

    if (in.pingerMode) {
        // The listening window spans 1000 ms; the pinger's direct pulse and its
        // bottom reflection 'arrive' where their times fall in it.
        const double msPerMetre = 1000.0 / span;
        double direct = std::fmod(in.pingerArrivalMs, 1000.0);
        if (direct < 0) direct += 1000.0;
        const double reflected = std::fmod(direct + 2.0 * 0.5 * bottomRange / in.waterSoundSpeed * 1000.0, 1000.0);
        AddEcho(amp, direct / msPerMetre, spacing, 2.0 / msPerMetre, 3.0 / msPerMetre, 160.0 / scale, stretch());
        AddEcho(amp, reflected / msPerMetre, spacing, 2.0 / msPerMetre, 8.0 / msPerMetre, 70.0 / scale, stretch());
    } else {
        // Transmit pulse at the transducer: full scale, ringing down within half a metre.
        AddEcho(amp, in.draft - in.windowTop, spacing, pulse, kRingDown, 2.0 * 255.0 / scale, stretch());
        const double tail = 0.02 * bottomRange + pulse;
        addTarget(bottomRange, BottomEchoLevel(in, bottomRange), tail);
        addTarget(2.0 * bottomRange + in.draft, BottomEchoLevel(in, 2.0 * bottomRange) - kMultipleLoss, 2.0 * tail);
        if (in.upperLayerDepth && *in.upperLayerDepth > in.draft) {
            const double upper = *in.upperLayerDepth - in.draft;
            addTarget(upper, BottomEchoLevel(in, upper) - kUpperLayerLoss, pulse);
        }
        if (in.barDepth && *in.barDepth > in.draft) {
            const double bar = *in.barDepth - in.draft;
            addTarget(bar, SourceLevel(in.power) - 40.0 * Log10(bar) - 2.0 * Absorption(in.lf) * bar / 1000.0 +
                               kBarStrength, pulse);
        }
    }

    // Every part is at least 0: rounding is adding a half and truncating.
    const auto outScale = static_cast<float>(scale);
    for (std::size_t i = 0; i < kEnvelopeLength; i += kFloat4Lanes) {
        const Float4 counts = Min(LoadFloat4(amp.data() + i) * outScale + 0.5f, Float4{} + 255.0f);
        const Int4 whole = __builtin_convertvector(counts, Int4);
        for (std::size_t m = 0; m < kFloat4Lanes; ++m) out.envelope[i + m] = static_cast<std::uint8_t>(whole[m]);
    }

    const double threshold = ThresholdForSensitivity(in.sensitivity);
    out.echoThreshold = static_cast<std::uint16_t>(std::min(32767.0, threshold * 128.0));
    out.echoStrength = static_cast<std::int8_t>(std::clamp(std::lround(BottomEchoLevel(in, bottomRange)), -128L, 127L));
    out.depth.reset();
    if (in.pingerMode) return;

    DetectorSettings detector;
    detector.threshold = threshold;
    // Beyond the blanking, and never inside the transmit pulse and its ringing.
    const double blankEnd = in.draft + std::max(in.txBlank, pulse + 0.6);
    detector.firstSample = (blankEnd - in.windowTop) / spacing;
    if (in.gateCentre) {
        detector.gateFirst = (*in.gateCentre - in.gateWidth / 2 - in.windowTop) / spacing;
        detector.gateLast = (*in.gateCentre + in.gateWidth / 2 - in.windowTop) / spacing;
    }
    if (const auto edge = DetectBottom(out.envelope, detector)) {
        out.depth = in.windowTop + *edge * spacing;
    }
}

}  // namespace velmora::sim
