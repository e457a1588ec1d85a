#pragma once
// The one change a sounder dialog may have on its way: a user action writes
// one field of the outgoing block and asks for the block's exchange (message
// 1168 for block A, 1174 for block B); further actions are ignored until the
// dialog is refreshed from the sounder's answer. The dialog shows the new
// value only then.

#include "bathyra/core/control_values.h"
#include "bathyra/core/sounder.h"
#include "bathyra/core/sounder_commands.h"

#include <functional>

namespace velmora {

class SounderChange {
public:
    // `exchange` posts the exchange message for the block.
    SounderChange(CSounder& sounder, std::function<void(ParameterBlock)> exchange);

    bool Pending() const { return m_Pending; }
    // The dialog was refreshed from the incoming blocks.
    void Refreshed() { m_Pending = false; }

    // An arrow of a block A value; false when ignored (pending, or nothing to change).
    bool Arrow(ControlValue value, velmora::Arrow arrow);
    // A toggle of a block A flag: 1 when the incoming flag is 0, else 0.
    bool Toggle(const BlockField& field);
    // A block A field set to a value (pinger mode, slew requests).
    bool SetA(const BlockField& field, std::uint32_t value);
    // A multiplexer check box: the incoming code with the channel's bit (0 to 7) inverted; block B.
    bool ToggleMultiplexer(bool hf, int channelBit);
    // Closing Bar Check: switch bar check off whenever the incoming flag is on
    // or a change is pending (which may be the one switching it on).
    bool BarCheckOffOnClose();

    ArrowContext Context() const;

private:
    bool Send(ParameterBlock block);

    CSounder& m_sounder;
    std::function<void(ParameterBlock)> m_exchange;
    bool m_Pending = false;
};

}  // namespace velmora
