/*
 * Builds the setup held after the memory is initialised. A fixed list of values is written first.
 * The channel switches and the primary channel are then set from the fitted hardware, and the
 * pulse-name texts are written to match the pulse codes. RefreshPulseNames can also be called on
 * its own to bring the name fields in line with whatever pulse codes the blocks now hold.
 */
#include "simulator/parameter_defaults.h"

namespace velmora::sim {

ParameterBlocks DefaultParameterBlocks(const SounderTraits& traits) {
    ParameterBlocks b;
    struct Default {
        Field field;
        std::uint32_t value;
    };
    // Block A: both channels on with automatic gain, a 50 m window that
    // follows the bottom between 0 and 200 m, 20logR TVG.
    constexpr Default kDefaults[] = {
        {Field::LfPower, 6}, {Field::LfAgc, 1}, {Field::LfGain, 128}, {Field::LfProcessingGain, 2},
        {Field::LfSensitivity, 50}, {Field::LfTxBlank, 10}, {Field::LfPulse, 2},
        {Field::HfPower, 6}, {Field::HfAgc, 1}, {Field::HfGain, 128}, {Field::HfProcessingGain, 2},
        {Field::HfSensitivity, 50}, {Field::HfTxBlank, 5}, {Field::HfPulse, 1},
        {Field::Units, 0}, {Field::Range, 2}, {Field::AutoPhase, 1}, {Field::Phase, 1},
        {Field::MaxDepth, 200}, {Field::MinDepth, 0}, {Field::BarCheckFlag, 0}, {Field::BarCheckDepth, 5},
        {Field::LfDraft, 50}, {Field::HfDraft, 50}, {Field::SoundSpeed, 1500},
        {Field::FixMarkRequest, 0xFF}, {Field::TimedEventMarks, 0}, {Field::EventNumber, 1},
        {Field::EventMarkInterval, 60}, {Field::PingerModeFlag, 0}, {Field::PingerSlewUp, 0},
        {Field::PingerSlewDown, 0}, {Field::TVG, 1}, {Field::GateWidth, 20},
        // Block B: position on COM1, heave on COM2, the depth log on COM3.
        {Field::Com1Device, 2}, {Field::Com1Baud, 4800}, {Field::Com1Parity, 0}, {Field::Com1DataFormat, 0},
        {Field::Com1Loopthru, 0}, {Field::Com2Device, 4}, {Field::Com2Baud, 9600}, {Field::Com2Parity, 0},
        {Field::Com2DataFormat, 0}, {Field::Com2Loopthru, 0}, {Field::Com3Baud, 9600}, {Field::Com3Parity, 0},
        {Field::Com3DataFormat, 0}, {Field::Com4Device, 0}, {Field::Com4Baud, 9600}, {Field::Com4Parity, 0},
        {Field::Com4DataFormat, 0}, {Field::Com4Loopthru, 0}, {Field::DepthLogFlag, 2},
        {Field::DepthLogFormatLSW, 0}, {Field::DepthLogFormatMSW, 0}, {Field::FormatWordsFlag, 0xFF},
        {Field::TimeOfDay, 0}, {Field::JulianDate, 0}, {Field::Year, 2000}, {Field::Month, 1}, {Field::Day, 1},
        {Field::HfMuxCode, 1}, {Field::LfMuxCode, 1}, {Field::SyncModeFlag, 0},
    };
    // Put stores each value raw, without going through AcceptedValue, so these values land exactly
    // as listed. Every field not in the list keeps the zero fill from the constructor.
    for (const auto& d : kDefaults) b.Put(d.field, d.value);
    // The on flags follow the hardware, not the list. For example, a sounder with only LF fitted
    // starts with HF off and LF on.
    b.Put(Field::HfOnFlag, traits.HfFitted() ? 1 : 0);
    b.Put(Field::LfOnFlag, traits.LfFitted() ? 1 : 0);
    // A value of 0 makes HF primary and 1 makes LF primary. HF is chosen whenever it is fitted, so
    // LF is primary only when HF is absent.
    b.Put(Field::PrimaryChannel, traits.HfFitted() ? 0 : 1);
    // This runs after the pulse codes are written, because the names are looked up from HfPulse
    // and LfPulse.
    RefreshPulseNames(b, traits);
    return b;
}

void RefreshPulseNames(ParameterBlocks& blocks, const SounderTraits& traits) {
    const auto hf = blocks.Get(Field::HfPulse);
    const auto lf = blocks.Get(Field::LfPulse);
    // An unfitted channel, or a pulse code past the end of its table, gives an empty name. PutText
    // then leaves the field all zeros.
    blocks.PutText(Field::HfPulseName, traits.HfFitted() && hf < kHfPulseTypes.size() ? kHfPulseTypes[hf].name : "");
    blocks.PutText(Field::LfPulseName, traits.LfFitted() && lf < kLfPulseTypes.size() ? kLfPulseTypes[lf].name : "");
}

}  // namespace velmora::sim
