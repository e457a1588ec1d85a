/*
 * Turns each dialog action into one write to a CSounder outgoing block plus a call of the exchange
 * callback, then refuses further actions while m_Pending is set; only Refreshed clears it. Each
 * action starts from the incoming value, so the pending check keeps a second arrow or toggle from
 * building on a value the sounder has not yet answered.
 */
#include "bathyra/core/sounder_change.h"

namespace velmora {

SounderChange::SounderChange(CSounder& sounder, std::function<void(ParameterBlock)> exchange)
    : m_sounder(sounder), m_exchange(std::move(exchange)) {}

ArrowContext SounderChange::Context() const {
    return ArrowContext{m_sounder.InA(parms_a::Units), m_sounder.CapabilityFlagsLow()};
}

bool SounderChange::Send(ParameterBlock block) {
    // Set before the callback runs, so an action the callback itself triggers is already refused.
    m_Pending = true;
    if (m_exchange) m_exchange(block);
    return true;
}

bool SounderChange::Arrow(ControlValue value, velmora::Arrow arrow) {
    if (m_Pending) return false;
    const BlockField field = FieldOf(value);
    const auto next = ArrowValue(value, arrow, m_sounder.InA(field), Context());
    if (!next) return false;
    m_sounder.SetOutA(field, *next);
    return Send(ParameterBlock::A);
}

bool SounderChange::Toggle(const BlockField& field) {
    if (m_Pending) return false;
    m_sounder.SetOutA(field, ToggledValue(m_sounder.InA(field)));
    return Send(ParameterBlock::A);
}

bool SounderChange::SetA(const BlockField& field, std::uint32_t value) {
    if (m_Pending) return false;
    m_sounder.SetOutA(field, value);
    return Send(ParameterBlock::A);
}

bool SounderChange::ToggleMultiplexer(bool hf, int channelBit) {
    if (m_Pending || channelBit < 0 || channelBit > 7) return false;
    const BlockField field = hf ? parms_b::HfMuxCode : parms_b::LfMuxCode;
    // Example: incoming code 0x05 with channelBit 3 gives 0x0D; with channelBit 0 it gives 0x04.
    m_sounder.SetOutB(field, m_sounder.InB(field) ^ (1u << channelBit));
    return Send(ParameterBlock::B);
}

bool SounderChange::BarCheckOffOnClose() {
    // Unlike the other actions, this sends even while a change is pending; it returns false only
    // when the incoming flag is off and nothing is pending.
    if (m_sounder.InA(parms_a::BarCheckFlag) == 0 && !m_Pending) return false;
    m_sounder.SetOutA(parms_a::BarCheckFlag, 0);
    return Send(ParameterBlock::A);
}

}  // namespace velmora
