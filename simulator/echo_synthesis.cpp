#include "simulator/echo_synthesis.h"

#include "simulator/bottom_detector.h"

#include <algorithm>
#include <cmath>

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

// Adds one echo: a rise over the pulse and an exponential tail.
void AddEcho(std::array<double, kEnvelopeLength>& amp, double first, double sampleSpacing, double pulse,
             double tail, double peak, SimRandom& random) {
    const std::size_t n = amp.size();
    if (peak <= 0) return;
    const double start = first / sampleSpacing;
    const double reach = (pulse + 6.0 * tail) / sampleSpacing;
    const double count = static_cast<double>(n);
    // Only the part of the echo that lies inside the window is drawn.
    const auto from = static_cast<std::size_t>(std::clamp(std::floor(start), 0.0, count));
    const auto to = static_cast<std::size_t>(std::clamp(std::ceil(start + reach) + 1.0, 0.0, count));
    for (std::size_t i = from; i < to; ++i) {
        const double x = (static_cast<double>(i) - start) * sampleSpacing;
        if (x < 0) continue;
        const double shape = x < pulse ? x / pulse : std::exp(-(x - pulse) / tail);
        amp[i] += peak * shape * std::max(0.0, 1.0 + 0.2 * random.QuickGaussian());
    }
}

}  // namespace

void SynthesizeEcho(const EchoInputs& in, SimRandom& random, EchoResult& out) {
    std::array<double, kEnvelopeLength> amp{};  // on the stack: no allocation per ping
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

    // Noise and volume reverberation, sample by sample (apparent range r).
    // In linear terms: the TVG is R, R squared or R times the bottom factor;
    // volume reverberation falls as 1/R with absorption.
    const double noiseBase = Counts(kNoiseLevel + gainDb);
    const double volumeBase = Counts(SourceLevel(in.power) + kVolumeScattering + gainDb);
    const double absorptionPerMetre = std::log(10.0) * 2.0 * Absorption(in.lf) / 1000.0 / 20.0;
    const double bottomFactor = std::sqrt(std::max(bottomRange, 1.0));  // 10 log Rb
    for (std::size_t i = 0; i < kEnvelopeLength; ++i) {
        const double z = in.windowTop + (static_cast<double>(i) + 0.5) * spacing;
        const double r = (z - in.draft) / k;  // true range
        const double rr = std::max(r, 1.0);
        double tvg = 1.0;
        if (!in.pingerMode) {
            tvg = in.tvg == 1 ? rr : in.tvg == 2 ? rr * rr : in.tvg == 3 ? rr * bottomFactor : 1.0;
        }
        double a = noiseBase * tvg * std::fabs(random.QuickGaussian());
        if (!in.pingerMode && r > 0 && z < in.bottomDepth) {
            a += volumeBase * tvg / rr * std::exp(-absorptionPerMetre * r) * std::fabs(random.QuickGaussian());
        }
        amp[i] = a;
    }

    const auto addTarget = [&](double trueRange, double levelDb, double tail) {
        const double apparent = in.draft + trueRange * k;  // depth below the surface as reported
        const double tvg = Tvg(in.tvg, trueRange, bottomRange);
        AddEcho(amp, apparent - in.windowTop, spacing, pulse, tail, Counts(levelDb + gainDb + tvg), random);
    };

    if (in.pingerMode) {
        // The listening window spans 1000 ms; the pinger's direct pulse and its
        // bottom reflection 'arrive' where their times fall in it.
        const double msPerMetre = 1000.0 / span;
        double direct = std::fmod(in.pingerArrivalMs, 1000.0);
        if (direct < 0) direct += 1000.0;
        const double reflected = std::fmod(direct + 2.0 * 0.5 * bottomRange / in.waterSoundSpeed * 1000.0, 1000.0);
        AddEcho(amp, direct / msPerMetre, spacing, 2.0 / msPerMetre, 3.0 / msPerMetre, 160.0 / scale, random);
        AddEcho(amp, reflected / msPerMetre, spacing, 2.0 / msPerMetre, 8.0 / msPerMetre, 70.0 / scale, random);
    } else {
        // Transmit pulse at the transducer: full scale, ringing down within half a metre.
        AddEcho(amp, in.draft - in.windowTop, spacing, pulse, kRingDown, 2.0 * 255.0 / scale, random);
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

    for (std::size_t i = 0; i < kEnvelopeLength; ++i) {
        out.envelope[i] = static_cast<std::uint8_t>(std::clamp(std::lround(amp[i] * scale), 0L, 255L));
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
