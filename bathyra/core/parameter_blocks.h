/*
 * Gives the byte position and width of each field in the two parameter blocks exchanged with the
 * sounder, plus bit masks for the identification block's two capability words. CSounder::Load and
 * Store take a BlockField to read or write one little-endian value. SetOutBText writes the text
 * fields of the outgoing block B. Every field lies inside its block's length.
 */
#pragma once
// Field offsets of parameter blocks A (71 bytes) and B (62 bytes) as Bathyra
// reads and writes them; multi-byte fields are little-endian.

#include <cstddef>

namespace velmora {

// The offset is the field's first byte in its block, and the size is its byte count. Load and
// Store handle only sizes 1, 2 and 4. Other sizes read as 0 or store nothing, so the 11- and
// 17-byte text fields go through Text and SetOutBText instead.
struct BlockField {
    std::size_t offset;
    std::size_t size;
};

namespace parms_a {
// Block A's fields lie back to back: each offset is the previous offset plus its size.
// PrimaryChannel, at 70, ends at byte 71, the block's length.
inline constexpr BlockField LfOnFlag{0, 1};
inline constexpr BlockField LfPower{1, 1};
inline constexpr BlockField LfAgc{2, 1};
inline constexpr BlockField LfGain{3, 2};
inline constexpr BlockField LfProcessingGain{5, 1};
inline constexpr BlockField LfSensitivity{6, 1};
inline constexpr BlockField LfTxBlank{7, 2};
inline constexpr BlockField LfPulse{9, 1};
// Read with CSounder::Text, the name ends at its first zero byte, or after all 11 bytes when it
// has none.
inline constexpr BlockField LfPulseName{10, 11};
inline constexpr BlockField HfOnFlag{21, 1};
inline constexpr BlockField HfPower{22, 1};
inline constexpr BlockField HfAgc{23, 1};
inline constexpr BlockField HfGain{24, 2};
inline constexpr BlockField HfProcessingGain{26, 1};
inline constexpr BlockField HfSensitivity{27, 1};
inline constexpr BlockField HfTxBlank{28, 2};
inline constexpr BlockField HfPulse{30, 1};
inline constexpr BlockField HfPulseName{31, 11};
// DecodePing reads this byte from the incoming block A to set the working units. MetresPerUnit
// takes 0 as metres, 1 as feet and any other value as fathoms.
inline constexpr BlockField Units{42, 1};
inline constexpr BlockField Range{43, 1};
inline constexpr BlockField AutoPhase{44, 1};
inline constexpr BlockField Phase{45, 1};
inline constexpr BlockField MaxDepth{46, 2};
inline constexpr BlockField MinDepth{48, 2};
inline constexpr BlockField BarCheckFlag{50, 1};
inline constexpr BlockField BarCheckDepth{51, 1};
inline constexpr BlockField LfDraft{52, 2};
inline constexpr BlockField HfDraft{54, 2};
inline constexpr BlockField SoundSpeed{56, 2};
inline constexpr BlockField FixMarkRequest{58, 1};
inline constexpr BlockField TimedEventMarks{59, 1};
inline constexpr BlockField EventNumber{60, 2};
inline constexpr BlockField EventMarkInterval{62, 2};
inline constexpr BlockField PingerModeFlag{64, 1};
inline constexpr BlockField PingerSlewUp{65, 1};
inline constexpr BlockField PingerSlewDown{66, 1};
inline constexpr BlockField TVG{67, 1};
inline constexpr BlockField GateWidth{68, 2};
inline constexpr BlockField PrimaryChannel{70, 1};
}  // namespace parms_a

namespace parms_b {
// Block B's fields are back to back through TimeOfDay, which ends at byte 49. JulianDate starts at
// 52, so bytes 49 to 51 belong to no field here. SyncModeFlag ends at byte 62, the block's length.
// COM3 has no device or loop-through field.
inline constexpr BlockField Com1Device{0, 1};
inline constexpr BlockField Com1Baud{1, 2};
inline constexpr BlockField Com1Parity{3, 1};
inline constexpr BlockField Com1DataFormat{4, 1};
inline constexpr BlockField Com1Loopthru{5, 1};
inline constexpr BlockField Com2Device{6, 1};
inline constexpr BlockField Com2Baud{7, 2};
inline constexpr BlockField Com2Parity{9, 1};
inline constexpr BlockField Com2DataFormat{10, 1};
inline constexpr BlockField Com2Loopthru{11, 1};
inline constexpr BlockField Com3Baud{12, 2};
inline constexpr BlockField Com3Parity{14, 1};
inline constexpr BlockField Com3DataFormat{15, 1};
inline constexpr BlockField Com4Device{16, 1};
inline constexpr BlockField Com4Baud{17, 2};
inline constexpr BlockField Com4Parity{19, 1};
inline constexpr BlockField Com4DataFormat{20, 1};
inline constexpr BlockField Com4Loopthru{21, 1};
inline constexpr BlockField DepthLogFlag{22, 1};
inline constexpr BlockField DepthLogFormatLSW{23, 2};
inline constexpr BlockField DepthLogFormatMSW{25, 2};
inline constexpr BlockField FormatWordsFlag{27, 1};
// SetOutBText keeps at most 16 characters here and zero-fills the rest, so the field always ends
// in a zero byte.
inline constexpr BlockField PreambleString{28, 17};
// This is the only 4-byte field, so it is the only one read and written with the 32-bit
// little-endian helpers.
inline constexpr BlockField TimeOfDay{45, 4};
inline constexpr BlockField JulianDate{52, 1};
inline constexpr BlockField Year{53, 2};
inline constexpr BlockField Month{55, 1};
inline constexpr BlockField Day{56, 1};
inline constexpr BlockField HfMuxCode{57, 2};
inline constexpr BlockField LfMuxCode{59, 2};
inline constexpr BlockField SyncModeFlag{61, 1};
}  // namespace parms_b

// Capability bits of the identification block.
namespace capability {
// Low-word masks are tested against CapabilityFlagsLow() and high-word masks against
// CapabilityFlagsHigh(). kNoCom4 and kSerialToBcd share the value 0x0001, so testing the wrong
// word reads the other flag.
inline constexpr unsigned kNoCom4 = 0x0001;          // low word
inline constexpr unsigned kHfMultiplexer = 0x0020;   // low word
inline constexpr unsigned kLfMultiplexer = 0x0040;   // low word
inline constexpr unsigned kPhaseStep08 = 0x1000;     // low word
inline constexpr unsigned kPhaseTo254 = 0x2000;      // low word
inline constexpr unsigned kCarrierData = 0x4000;     // low word
inline constexpr unsigned kPingerMode = 0x8000;      // low word
inline constexpr unsigned kSerialToBcd = 0x0001;     // high word
inline constexpr unsigned kTrimbleDevices = 0x0008;  // high word
}  // namespace capability

}  // namespace velmora
