#pragma once
// The keys of a setup file: section, key, the SounderSetup field each carries,
// its written form, its default when missing, the sounder it belongs to (its
// group condition) and the range a loaded value must lie in. Pure: writing a
// record to INI text and reading INI values into a record.

#include "common/ini_file.h"
#include "serial/sounder_setup.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// What the connected sounder has, as the group conditions test it.
struct SetupFileSounder {
    std::int32_t flagsLow = 0;
    bool hfFitted = false;
    bool lfFitted = false;
};

enum class SetupText : std::uint8_t { None, Preamble, VanityBanner, UpperBanner1, UpperBanner2 };

// The range a loaded value is checked against.
enum class SetupRange : std::uint8_t {
    Fixed,        // min..max
    Baud,         // 300 x 2^k, k = 0..7
    Phase,        // 1..254 with low flag bit 0x2000, else 1..7
    TxBlank,      // TxBlankRange of the units
    Draft,        // DraftRange
    SoundSpeed,   // SoundSpeedRange
};

struct SetupKey {
    std::string_view section;
    std::string_view key;
    std::int32_t SounderSetup::* number = nullptr;  // nullptr for a text key
    SetupText text = SetupText::None;
    bool isUnsigned = false;                        // written as %u
    std::int32_t loadDefault = 0;
    std::size_t textLimit = 0;                      // characters read of a text
    SetupRange range = SetupRange::Fixed;
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::uint8_t condition = 0;                     // a SetupCondition
};

// Every key in the order written.
std::span<const SetupKey> SetupFileKeys();
// Whether the key is written and read for this sounder.
bool SetupKeyAllowed(const SetupKey& key, const SetupFileSounder& sounder);
// The range of a key's value for the given working units (0 m, 1 ft, 2 fm).
bool SetupValueInRange(const SetupKey& key, std::int64_t value, int units, std::int32_t flagsLow);

// The setup file of `current`: every allowed key in order, into `ini`
// (existing keys replaced in place, others appended).
void WriteSetupKeys(const SounderSetup& current, const SetupFileSounder& sounder, IniFile& ini);
// Reads every allowed key into `desired` (which should hold the current
// record): a missing key gives its default, a value outside its range (in the
// file's units) keeps the value `desired` holds, texts are cleaned and cut.
void ReadSetupKeys(const IniFile& ini, const SetupFileSounder& sounder, SounderSetup& desired);
// Whether the document has at least one of the setup file's sections.
bool LooksLikeSetupFile(const IniFile& ini);

// A text value as the sounder takes it: UTF-8 (when the value is valid UTF-8
// with a multi-byte sequence) or CP1252 bytes turned into Latin-1, characters
// Latin-1 lacks as '?', control characters dropped, at most `limit` bytes.
std::string SetupTextToLatin1(std::string_view raw, std::size_t limit);

}  // namespace velmora
