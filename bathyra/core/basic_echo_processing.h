#pragma once
// The echo processing the core runs until the echogram display plugs in its
// own: decode each ping record, check the carrier records' lengths against
// the announced ones (the mismatch counters) and, in remote-control mode,
// write the ping's depths to the recent-depths file.

#include "bathyra/core/hand_over.h"
#include "bathyra/core/remote_control.h"
#include "bathyra/core/sounder.h"

namespace velmora {

class BasicEchoProcessing final : public EchoProcessing {
public:
    BasicEchoProcessing(CSounder& sounder, const CycleFlags& flags, CRemoteControl& remote)
        : m_sounder(sounder), m_flags(flags), m_remote(remote) {}

    void ProcessNewLfCarrierData() override { m_sounder.CheckLfCarrierLength(m_flags.m_LfCarrierSupported); }
    void ProcessNewHfCarrierData() override { m_sounder.CheckHfCarrierLength(m_flags.m_HfCarrierSupported); }
    void ProcessNewPing() override {
        m_sounder.DecodePing();
        if (m_remote.Active()) m_remote.RecordRecentDepths(m_sounder.Record());
    }
    void Relabel() override {}

private:
    CSounder& m_sounder;
    const CycleFlags& m_flags;
    CRemoteControl& m_remote;
};

}  // namespace velmora
