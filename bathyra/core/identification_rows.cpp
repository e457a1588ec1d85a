/*
 * Builds the thirteen label and value rows of the identification display from one CSounder. Seven
 * rows copy text fields of the identification block, four format flag words as zero-padded
 * hexadecimal with an "h" suffix, and two turn carrier bytes into "Yes" or "No".
 */
#include "bathyra/core/identification_rows.h"

#include "bathyra/scsi/identification_block.h"

#include <cstdio>

namespace velmora {

std::array<IdentificationRow, kIdentificationRows> IdentificationRows(const CSounder& s) {
    char flags[24];
    // The high word is printed first, so a high word of 0x0001 and a low word of 0x4000 read "0001
    // 4000h".
    std::snprintf(flags, sizeof flags, "%4.4x %4.4xh", unsigned{s.CapabilityFlagsHigh()}, unsigned{s.CapabilityFlagsLow()});
    char powerOn[16];
    std::snprintf(powerOn, sizeof powerOn, "%4.4xh", unsigned{s.PowerOnErrorFlags()});
    char ds[8];
    std::snprintf(ds, sizeof ds, "%2.2xh", unsigned{s.DsSramErrorFlags()});
    char ps[8];
    std::snprintf(ps, sizeof ps, "%2.2xh", unsigned{s.PsSramErrorFlags()});
    // Each text field is copied into a std::string, so no row's value points into the sounder's
    // block.
    const auto text = [&s](const auto& field) { return std::string(s.IdText(field)); };
    // Only a carrier value of exactly 1 reads "Yes"; 0 and every other value read "No".
    return {{
        {"Unit Serial #:", text(ident_field::kSerialNumber)},
        {"LF Frequency Value:", text(ident_field::kLfFrequency)},
        {"HF Frequency Value:", text(ident_field::kHfFrequency)},
        {"MPM Firmware Part #:", text(ident_field::kMpmPartNumber)},
        {"MPM Firmware Version #:", text(ident_field::kMpmVersion)},
        {"Printer Firmware Part #:", text(ident_field::kPrinterPartNumber)},
        {"Printer Firmware Version #:", text(ident_field::kPrinterVersion)},
        {"Setup Compilation Flags:", flags},
        {"Power-on Error Flags:", powerOn},
        {"DS-SRAM Error Flags:", ds},
        {"PS-SRAM Error Flags:", ps},
        {"LF Carrier Data Available:", s.LfCarrierAvailable() == 1 ? "Yes" : "No"},
        {"HF Carrier Data Available:", s.HfCarrierAvailable() == 1 ? "Yes" : "No"},
    }};
}

}  // namespace velmora
