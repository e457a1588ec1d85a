/*
 * Maps a port number to its block B fields and its dialog ids. It also seeds a dialog choice from
 * incoming block B and writes a choice back to outgoing block B. Any port other than 2, 3 or 4
 * falls back to COM1's tables. A device, parity or data-format value with no matching button is
 * seeded as -1 and goes back out as kNoChangeByte.
 */
#include "bathyra/core/com_port_setup.h"

namespace velmora {

namespace {

constexpr std::uint32_t kNoChangeByte = 0xFF;

// Position(3, 2) gives -1 and Position(1, 2) gives 1.
int Position(std::uint32_t value, std::size_t count) { return value < count ? static_cast<int>(value) : -1; }

}  // namespace

ComPortFields FieldsOfPort(int port) {
    using namespace parms_b;
    switch (port) {
    case 2: return {Com2Device, Com2Baud, Com2Parity, Com2DataFormat, Com2Loopthru};
    // COM3 has no device or loop-through field. Seeding then leaves the device at -1 and the check
    // box off, and writing skips both fields.
    case 3: return {std::nullopt, Com3Baud, Com3Parity, Com3DataFormat, std::nullopt};
    case 4: return {Com4Device, Com4Baud, Com4Parity, Com4DataFormat, Com4Loopthru};
    default: return {Com1Device, Com1Baud, Com1Parity, Com1DataFormat, Com1Loopthru};
    }
}

ComPortIds IdsOfPort(int port) {
    switch (port) {
    case 2: return {125, 1213, 1227, 1235, 1237, 1240};
    case 3: return {126, 0, 1241, 1252, 1249, 0};
    case 4: return {127, 1254, 1268, 1276, 1278, 1281};
    default: return {124, 1185, 1199, 1207, 1209, 1212};
    }
}

ComPortChoice SeedComPort(const CSounder& sounder, int port) {
    const ComPortFields f = FieldsOfPort(port);
    ComPortChoice c;
    if (f.device) c.device = Position(sounder.InB(*f.device), kComDeviceCount);
    c.baud = BaudIndex(sounder.InB(f.baud));
    c.parity = Position(sounder.InB(f.parity), kParityTexts.size());
    c.dataFormat = Position(sounder.InB(f.dataFormat), kDataFormatTexts.size());
    if (f.loopthru) c.loopthru = sounder.InB(*f.loopthru) != 0;
    return c;
}

void WriteComPort(CSounder& sounder, int port, const ComPortChoice& choice) {
    const ComPortFields f = FieldsOfPort(port);
    // Maps -1 (no selection) to kNoChangeByte and passes any other position through unchanged.
    const auto byte = [](int position) { return position < 0 ? kNoChangeByte : static_cast<std::uint32_t>(position); };
    if (f.device) sounder.SetOutB(*f.device, byte(choice.device));
    // The baud rate does not use the 0xFF rule. BaudFromIndex alone decides what a missing
    // selection sends.
    sounder.SetOutB(f.baud, BaudFromIndex(choice.baud));
    sounder.SetOutB(f.parity, byte(choice.parity));
    sounder.SetOutB(f.dataFormat, byte(choice.dataFormat));
    if (f.loopthru) sounder.SetOutB(*f.loopthru, choice.loopthru ? 1 : 0);
}

}  // namespace velmora
