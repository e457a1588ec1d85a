#pragma once
// The sounder's serial ports as the COM port dialogs show and send them:
// the device list, the baud-rate buttons, which controls are enabled, and
// what OK writes into outgoing block B. A group left without a selection is
// -1: it goes out as 0xFF and leaves the field unchanged, except the baud
// rate, which goes out as 19200.

#include "bathyra/core/parameter_blocks.h"
#include "bathyra/core/sounder.h"
#include "common/com_devices.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// The fields of one port (1 to 4); COM3 has no device and no loop-through.
struct ComPortFields {
    std::optional<BlockField> device;
    BlockField baud;
    BlockField parity;
    BlockField dataFormat;
    std::optional<BlockField> loopthru;
};
ComPortFields FieldsOfPort(int port);

// The dialog's choices: radio positions (-1: none) and the check box.
struct ComPortChoice {
    int device = -1;
    int baud = -1;
    int parity = -1;
    int dataFormat = -1;
    bool loopthru = false;
    bool operator==(const ComPortChoice&) const = default;
};

// Seeded from incoming block B; a value no button stands for leaves its group without a selection.
ComPortChoice SeedComPort(const CSounder& sounder, int port);
// OK: the port's fields of outgoing block B (the caller exchanges the block).
void WriteComPort(CSounder& sounder, int port, const ComPortChoice& choice);

// With device "None" the baud, data/stop, parity and loop-through controls are disabled.
inline bool PortSettingsEnabled(int device) { return device != 0; }
// The three Trimble devices need capability bit 0x0008 of the high word.
inline bool DeviceEnabled(int device, std::uint16_t capabilityFlagsHigh) {
    return device < kFirstTrimbleDevice || (capabilityFlagsHigh & capability::kTrimbleDevices) != 0;
}

// Resource identifiers of a port dialog's controls, in the order devices,
// bauds, data formats, parities, loop-through; COM3 has bauds, parities, data formats.
struct ComPortIds {
    int dialog;
    int firstDevice;  // 0 for COM3
    int firstBaud;
    int firstDataFormat;
    int firstParity;
    int loopthru;  // 0 for COM3
};
ComPortIds IdsOfPort(int port);

}  // namespace velmora
