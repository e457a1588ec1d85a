#pragma once
// The echo processing the core runs until the echogram display plugs in its
// own: decode each ping record, check the carrier records' lengths against
// the announced ones (the mismatch counters) and nothing else.

#include "bathyra/core/hand_over.h"
#include "bathyra/core/sounder.h"

namespace velmora {

class BasicEchoProcessing final : public EchoProcessing {
public:
    BasicEchoProcessing(CSounder& sounder, const CycleFlags& flags) : m_sounder(sounder), m_flags(flags) {}

    void ProcessNewLfCarrierData() override { m_sounder.CheckLfCarrierLength(m_flags.m_LfCarrierSupported); }
    void ProcessNewHfCarrierData() override { m_sounder.CheckHfCarrierLength(m_flags.m_HfCarrierSupported); }
    void ProcessNewPing() override { m_sounder.DecodePing(); }
    void Relabel() override {}

private:
    CSounder& m_sounder;
    const CycleFlags& m_flags;
};

}  // namespace velmora
