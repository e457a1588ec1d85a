#pragma once
// A device that is not the sounder: it answers Inquiry, Test Unit Ready and
// Request Sense and refuses everything else (for a disk, a processor of
// another maker, or one whose vendor text is almost the sounder's).

#include "simulator/scsi_device.h"

namespace velmora::sim {

class GenericScsiDevice final : public StandardScsiDevice {
public:
    GenericScsiDevice(std::uint8_t type, std::string_view vendor, std::string_view product)
        : StandardScsiDevice(type, vendor, product) {}
};

}  // namespace velmora::sim
