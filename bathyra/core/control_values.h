#pragma once
// What the sounder control dialogs do with a value, without any widget: the
// field each arrow pair changes, its step and limits, the toggles, and the
// texts the dialogs show (pulse, Tx Blank, sensitivity, range, drafts, the
// working window, the channel state). Arrows never step a field onto the
// "no change" byte 0xFF (0xFFFF) and never below 0.

#include "bathyra/core/parameter_blocks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The values with an arrow pair.
enum class ControlValue : std::uint8_t {
    HfGain,
    HfPower,
    HfPulse,
    HfProcessingGain,
    HfTxBlank,
    HfSensitivity,
    LfGain,
    LfPower,
    LfPulse,
    LfProcessingGain,
    LfTxBlank,
    LfSensitivity,
    Range,
    Phase,
    MaxDepth,
    MinDepth,
    BarCheckDepth,
    HfDraft,
    LfDraft,
    SoundSpeed,
    GateWidth,
};

enum class Arrow { Up, Down };

// Block A field of a value.
BlockField FieldOf(ControlValue value);

// What the steps and limits depend on.
struct ArrowContext {
    std::uint32_t units = 0;  // working units of incoming block A
    std::uint16_t capabilityFlagsLow = 0;
};

// The value an arrow click writes, computed from the incoming value; none
// when the click changes nothing (at a limit, or "nothing at 0").
std::optional<std::uint32_t> ArrowValue(ControlValue value, Arrow arrow, std::uint32_t incoming,
                                        const ArrowContext& context);

// Tx Blank's upper limit in tenths: 3000 in metres, 9843 in feet, 1640 in fathoms.
std::uint32_t TxBlankLimit(std::uint32_t units);
// MaxDepth and MinDepth step by 5, 10, 20, 50, ... 1000 with the value's size.
std::uint32_t LimitStepUp(std::uint32_t v);
std::uint32_t LimitStepDown(std::uint32_t v);

// A toggle: 1 when the incoming field is 0, else 0.
inline std::uint32_t ToggledValue(std::uint32_t incoming) { return incoming == 0 ? 1 : 0; }

// Texts.
std::string PulseText(std::string_view pulseName);            // "N/A" when empty
std::string TxBlankText(std::uint32_t tenths);                // "%5.1f"
std::string SensitivityText(std::uint32_t sensitivity);       // "Off" for 1
std::string DraftText(std::uint32_t hundredths);              // "%5.2f"
std::string RangeText(std::uint32_t code);                    // "10" ... "5000", "error"
inline constexpr std::string_view kChannelOff = "OFF";
inline constexpr std::string_view kNotAvailable = "N/A";
inline constexpr std::string_view kNotPresent = "Not present";

// A channel is not present when its frequency text is five blanks.
bool ChannelPresent(std::string_view frequencyText);

// The state text beside "On/Off": the latest depth text when on, "OFF" when
// off, "N/A" when the channel is not present.
std::string ChannelStateText(bool present, bool on, std::string_view depthText);

// The working-window text of the Range group.
struct WindowInputs {
    std::uint32_t range = 0;
    std::uint32_t phase = 0;
    bool autoPhase = false;
    std::uint32_t minDepth = 0;
    std::uint32_t maxDepth = 0;
    std::uint16_t capabilityFlagsLow = 0;
    std::uint32_t units = 0;
};
std::string WindowText(const WindowInputs& in);

// A multiplexer channel number from a ping record names a text only when 1 to 8.
std::optional<int> MultiplexerIndex(std::int32_t channel);

}  // namespace velmora
