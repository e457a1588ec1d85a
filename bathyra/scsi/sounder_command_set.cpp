/*
 * Builds the 6-byte command blocks of the standard commands and the two vendor commands, and
 * matches the inquiry's vendor identification.
 */
#include "bathyra/scsi/sounder_command_set.h"

namespace velmora {

Cdb6 InquiryCdb() { return {kOpcodeInquiry, 0, 0, 0, kInquiryLength, 0}; }

Cdb6 RequestSenseCdb() { return {kOpcodeRequestSense, 0, 0, 0, kSenseDataLength, 0}; }

Cdb6 TestUnitReadyCdb() { return {kOpcodeTestUnitReady, 0, 0, 0, 0, 0}; }

Cdb6 ReceiveVmrCdb(std::uint16_t length, std::uint8_t type) {
    // For example, length 300 gives byte 3 = 0x01 and byte 4 = 0x2C, with the block type in byte
    // 2.
    return {kOpcodeReceiveVmr, 0, type, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), 0};
}

Cdb6 SendVmrCdb(std::uint16_t length, std::uint8_t type) {
    // Length 300 would send only 0x2C, so callers keep lengths at 255 or below.
    return {kOpcodeSendVmr, 0, type, 0, static_cast<std::uint8_t>(length), 0};
}

bool IsSounderVendorId(std::string_view vendor) {
    // With no 0 in the string, find returns npos and substr keeps the whole string. "Velmora"
    // without its blank does not match.
    const std::size_t end = vendor.find('\0');
    return vendor.substr(0, end) == kSounderVendor;
}

}  // namespace velmora
