/*
 * Builds the seven label/value rows of the identification box in a fixed display order, pairing
 * each constant label with one text field of the firmware identification; the labels are string
 * literals, so their views stay valid.
 */
#include "sernak/core/identification_rows.h"

namespace velmora {

std::vector<IdentificationRowText> SernakIdentificationRows(const FirmwareIdentification& id) {
    // This order is the display order; IdentificationLines joins each row as label, space, value.
    return {
        {"LF Frequency Value:", id.LfFrequencyText},
        {"HF Frequency Value:", id.HfFrequencyText},
        {"MPM Firmware Part #:", id.MpmPartNumber},
        {"MPM Firmware Version #:", id.MpmVersionText},
        {"Printer Firmware Part #:", id.PrinterPartNumber},
        {"Printer Firmware Version #:", id.PrinterVersion},
        {"Setup Compilation Flags:", id.CompilationFlags},
    };
}

}  // namespace velmora
