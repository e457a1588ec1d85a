#pragma once
// The rows of Sernak's "740 Echosounder Identification" box, label and
// value, from the identification the link test and every scan read.

#include "serial/firmware_identification.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct IdentificationRowText {
    std::string_view label;
    std::string value;
};

std::vector<IdentificationRowText> SernakIdentificationRows(const FirmwareIdentification& id);

}  // namespace velmora
