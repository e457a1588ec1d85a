/*
 * Maps the numeric codes of the ASPI status, host adapter status, target status, sense key and
 * additional sense code to fixed display texts. Each function switches on the code and returns a
 * fixed literal, and every unlisted code falls to a default text. The view shows these texts after
 * one of the command error messages.
 */
#include "bathyra/scsi/status_texts.h"

namespace velmora {

// Codes outside the listed ASPI values, such as 0x05 or 0x83, all return the invalid-status text.
std::string_view AspiStatusText(std::uint32_t status) {
    switch (status) {
    case 0x00: return "ASPIStatus: SCSI/ASPI request is in progress.";
    case 0x01: return "ASPIStatus: SCSI/ASPI request has completed without error.";
    case 0x02: return "ASPIStatus: SCSI request block (SRB) aborted.";
    case 0x03: return "ASPIStatus: Unable to abort SCSI request block.";
    case 0x04: return "ASPIStatus: SCSI command has completed with an error.";
    case 0x80: return "ASPIStatus: Invalid ASPI command code.";
    case 0x81: return "ASPIStatus: Invalid host adapter number.";
    case 0x82: return "ASPIStatus: SCSI device not installed.";
    case 0xE0: return "ASPIStatus: SCSI Request Block (SRB) has incorrect parameters.";
    case 0xE4: return "ASPIStatus: ASPI for Windows failed initialization.";
    case 0xE5: return "ASPIStatus: ASPI manager is busy.";
    case 0xE6: return "ASPIStatus: Transfer too large for ASPI to handle.";
    default: return "ASPIStatus: Invalid ASPI status code.";
    }
}

// Only no error and the four failures 0x11 to 0x14 are told apart, and any other code returns the
// no-match text.
std::string_view HostAdapterStatusText(std::uint32_t status) {
    switch (status) {
    case 0x00: return "Host Adapter Status: Host adapter did not detect an error";
    case 0x11: return "Host Adapter Status: Selection timeout";
    case 0x12: return "Host Adapter Status: Data overrun/underrun";
    case 0x13: return "Host Adapter Status: Unexpected bus free";
    case 0x14: return "Host Adapter Status: Target bus phase sequence failure";
    default: return "Host Adapter Status: No host adapter status codes match!";
    }
}

std::string_view TargetStatusText(std::uint32_t status) {
    // The code is masked to its low byte first, so 0x102 is treated as 0x02 and returns the
    // check-status text.
    switch (status & 0xFFu) {
    case 0x00: return "Target Status: No target status (status good)";
    case 0x02: return "Target Status: Check status - sense data is in SenseArea";
    case 0x04: return "Target Status: Condition met";
    case 0x08: return "Target Status: Specified Target/Lun is busy";
    case 0x10: return "Target Status: Intermediate";
    case 0x14: return "Target Status: Intermediate-condition met";
    case 0x18: return "Target Status: Reservation conflict";
    case 0x22: return "Target Status: Command terminated";
    case 0x28: return "Target Status: Queue full";
    default: return "Target Status: No target status codes match!";
    }
}

std::string_view SenseKeyText(std::uint32_t senseKey) {
    // Keys 11 and 13 are not listed, so they return the unknown text like any value above 15.
    switch (senseKey) {
    case 0: return "Sense Key: No Sense";
    case 1: return "Sense Key: Recovered Error";
    case 2: return "Sense Key: Not Ready";
    case 3: return "Sense Key: Medium Error";
    case 4: return "Sense Key: Hardware Error";
    case 5: return "Sense Key: Illegal Request";
    case 6: return "Sense Key: Unit Attention";
    case 7: return "Sense Key: Data Protect";
    case 8: return "Sense Key: Blank Check";
    case 9: return "Sense Key: Vendor Specific";
    case 10: return "Sense Key: Copy Abort";
    case 12: return "Sense Key: Equal (Search)";
    case 14: return "Sense Key: Miscompare (Search)";
    case 15: return "Sense Key: Reserved";
    default: return "Sense Key: unknown";
    }
}

std::string_view AdditionalSenseCodeText(std::uint32_t code) {
    // Only three codes have their own text, and any other code returns the unknown-code text.
    switch (code) {
    case 0x00: return "Additional Sense Code: No additional sense information";
    case 0x80: return "Additional Sense Code: Output fifo overflow";
    case 0x81: return "Additional Sense Code: Send data dma abort";
    default: return "Additional Sense Code: unknown code";
    }
}

}  // namespace velmora
