#pragma once
// Makes the records of one ping from the sounder's settings and the survey
// model: the ping data record and, where offered, a carrier record per
// channel. The records are built into buffers the engine holds for its life;
// nothing is allocated per ping.
//
// A channel is in the record when it is fitted and switched on: both on give
// a two-channel record, one on a one-channel record of that channel. With both
// off the sounder does not transmit and no ping is made (the caller does not
// ask for one).

#include "simulator/carrier_synthesis.h"
#include "simulator/echo_synthesis.h"
#include "simulator/event_marks.h"
#include "simulator/noise_sequence.h"
#include "simulator/parameter_blocks.h"
#include "simulator/sounder_traits.h"
#include "simulator/survey_model.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmora::sim {

struct PingRequest {
    std::uint16_t recordNumber = 0;
    std::uint64_t serial = 0;     // pings made so far: selects the ping's random numbers
    std::int64_t timeMs = 0;      // the sounder's time base
    std::uint32_t timeOfDayMs = 0;
    bool hfCarrier = false;       // carrier data offered for the channel
    bool lfCarrier = false;
    const EventMark* event = nullptr;
    std::uint16_t eventNumber = 0;
    double pingerSlewMs = 0;
};

// What went into the records, for the sounder and for tests.
struct PingOutput {
    std::size_t pingLength = 0;
    std::size_t hfCarrierLength = 0;
    std::size_t lfCarrierLength = 0;
    std::uint32_t phase = 1;             // phase in use
    double windowTop = 0;                // working units
    double windowBottom = 0;
    std::optional<float> hfDepth;        // digitised depths as recorded, working units
    std::optional<float> lfDepth;
    double hfTrueDepth = 0;              // the bottom each channel saw, below the surface, working units
    double lfTrueDepth = 0;
    int hfTransducer = 0;
    int lfTransducer = 0;
};

// True when the channel is fitted and switched on.
bool HfTransmits(const ParameterBlocks& blocks, const SounderTraits& traits);
bool LfTransmits(const ParameterBlocks& blocks, const SounderTraits& traits);

class PingEngine {
public:
    explicit PingEngine(std::uint64_t seed);

    PingOutput MakePing(const ParameterBlocks& blocks, const SounderTraits& traits, const PingRequest& request);

    std::span<const std::uint8_t> PingRecord() const { return {m_ping.data(), m_pingLength}; }
    std::span<const std::uint8_t> HfCarrier() const { return {m_hfCarrier.data(), m_hfCarrierLength}; }
    std::span<const std::uint8_t> LfCarrier() const { return {m_lfCarrier.data(), m_lfCarrierLength}; }

    const SurveyModel& Survey() const { return m_survey; }
    // Forgets the tracked bottom and the transducer sequence (after a setup reset).
    void Reset();
    // Pings that passed without being made: the multiplexers step on.
    void SkipPings(std::uint64_t count, const ParameterBlocks& blocks, const SounderTraits& traits);

private:
    std::size_t BuildCarrier(bool lf, const PingRequest& request, const EchoResult& echo, double top, double bottom,
                             double draft, double soundSpeed, std::vector<std::uint8_t>& out);

    SurveyModel m_survey;
    std::uint64_t m_seed;
    NoiseSequence m_noise;
    CarrierSynthesizer m_hfCarrierSynthesizer;
    CarrierSynthesizer m_lfCarrierSynthesizer;
    EchoResult m_hfEcho;
    EchoResult m_lfEcho;
    std::vector<std::uint8_t> m_ping;
    std::vector<std::uint8_t> m_hfCarrier;
    std::vector<std::uint8_t> m_lfCarrier;
    std::size_t m_pingLength = 0;
    std::size_t m_hfCarrierLength = 0;
    std::size_t m_lfCarrierLength = 0;
    std::optional<double> m_hfTracked;  // last digitised depths, m
    std::optional<double> m_lfTracked;
    int m_hfTransducer = 0;
    int m_lfTransducer = 0;
    double m_pingerOffsetMs = 0;
};

}  // namespace velmora::sim
