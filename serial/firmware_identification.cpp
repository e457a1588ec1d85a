/*
 * Cuts the identification reply into a FirmwareIdentification by fixed columns, then answers which
 * setup sentences such a sounder offers. The MPM version is parsed first because it selects where
 * the frequency and flag fields sit. SentenceAvailable reads only an already parsed record: the
 * low flag word, plus the fitted channels for the channel sentences.
 */
#include "serial/firmware_identification.h"

#include "serial/reply_fields.h"

namespace velmora {

namespace {

// A part number is the fixed "Q71-" prefix plus five characters; a line that ends before the
// column gives just "Q71-".
std::string Part(std::string_view line, std::size_t column) { return "Q71-" + std::string(FieldText(line, column, 5)); }

}  // namespace

FirmwareIdentification ParseIdentification(std::string_view line) {
    FirmwareIdentification id;
    id.MpmPartNumber = Part(line, 8);
    id.MpmVersionText = std::string(FieldText(line, 14, 4));
    id.MpmVersion = ParseRealField(id.MpmVersionText);
    id.PrinterPartNumber = Part(line, 19);
    id.PrinterVersion = std::string(FieldText(line, 25, 4));
    // The version must be parsed before the layout is chosen: "1.90" gives 1.9, so 4-character
    // frequencies at 30 and 35 and flags at 40 and 44; "2.00" moves them to 30/36 and 42/46.
    const bool old = id.MpmVersion < 2.0;
    const std::size_t width = old ? 4 : 5;
    id.LfFrequencyText = std::string(FieldText(line, 30, width));
    id.HfFrequencyText = std::string(FieldText(line, old ? 35 : 36, width));
    id.LfFrequency = ParseRealField(id.LfFrequencyText);
    id.HfFrequency = ParseRealField(id.HfFrequencyText);
    const std::string_view high = FieldText(line, old ? 40 : 42, 4);
    const std::string_view low = FieldText(line, old ? 44 : 46, 4);
    // The two flag groups are kept both as their text, such as "00A4 1234h", and as numbers parsed
    // as hex.
    id.CompilationFlags = std::string(high) + " " + std::string(low) + "h";
    id.CapabilityFlagsHigh = ParseHexField(high);
    id.CapabilityFlagsLow = ParseHexField(low);
    return id;
}

bool SentenceAvailable(int number, const FirmwareIdentification& id) {
    using namespace setup_flag;
    // Only the low flag word decides availability here; CapabilityFlagsHigh is not consulted.
    const std::int32_t low = id.CapabilityFlagsLow;
    const bool sounding = (low & kLowSoundingSetup) != 0;
    switch (number) {
    case 4: case 5: case 12: case 13: case 14: case 15: case 16: case 33: case 34: case 35: case 36:
    case 40: case 41: case 42:
        return sounding;
    case 6: case 7: case 8: case 98:
        // A channel counts as fitted when its frequency is nonzero, so an HF frequency field of
        // "0000" parses to 0 and makes 6, 7, 8 and 98 unavailable even with the sounding bit set.
        return sounding && id.HfFitted();
    case 9: case 10: case 11: case 97:
        return sounding && id.LfFitted();
    case 20:
        // Sentence 20 is the inverse case: it is available only while the no-COM4 bit is clear.
        return (low & kLowNoCom4) == 0;
    case 21: case 22: case 23: case 24: case 25: case 26: case 27:
        return (low & kLowPrinter) != 0;
    case 32:
        return (low & (kLowHfMultiplexer | kLowLfMultiplexer)) != 0;
    case 37:
        return (low & kLowPingerMode) != 0;
    // Any number not listed, for example 1 or 17, is reported available whatever the flags.
    default:
        return true;
    }
}

}  // namespace velmora
