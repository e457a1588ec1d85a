/*
 * Answers the commands common to every SCSI target. Execute checks the CDB, handles Inquiry, Test
 * Unit Ready and Request Sense itself, and sends other opcodes to ExecuteOther. It then bounds the
 * byte count and keeps any check condition's sense in m_sense for the next Request Sense.
 */
#include "simulator/scsi_device.h"

#include <algorithm>
#include <cstring>

namespace velmora::sim {

namespace {

std::string Fixed(std::string_view text, std::size_t width) {
    // "ABC" at width 8 becomes "ABC" followed by five blanks; longer text is cut to the width.
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

// Sense data meaning "no sense": fixed format, key 0.
std::array<std::uint8_t, kScsiMaxSenseLength> NoSense() {
    std::array<std::uint8_t, kScsiMaxSenseLength> sense{};
    // 0x70 marks fixed-format current-error sense, and byte 7 gives the length of the bytes that
    // follow it.
    sense[0] = 0x70;
    sense[7] = kScsiMaxSenseLength - 8;
    return sense;
}

}  // namespace

std::uint32_t CopyIn(const ScsiCommand& command, std::span<const std::uint8_t> source, std::size_t limit) {
    if (command.direction != ScsiDirection::In) return 0;
    // Zero unless data flows to the initiator; a 36-byte Inquiry with allocation length 5 into a
    // 255-byte buffer copies 5 bytes.
    const std::size_t n = std::min({source.size(), limit, command.data.size()});
    if (n > 0) std::memcpy(command.data.data(), source.data(), n);
    return static_cast<std::uint32_t>(n);
}

StandardScsiDevice::StandardScsiDevice(std::uint8_t type, std::string_view vendor, std::string_view product)
    : m_type(type), m_vendor(Fixed(vendor, 8)), m_product(Fixed(product, 16)), m_sense(NoSense()) {}

ScsiResult StandardScsiDevice::Execute(const ScsiCommand& command, std::stop_token stop) {
    ScsiResult result;
    if (command.cdb.size() < kScsiMinCdbLength) {
        result = Check(scsi_sense::kIllegalRequest, scsi_sense::kAscInvalidOpcode);
    } else {
        const std::uint8_t opcode = command.cdb[0];
        // Returns before the sense is cleared and before the recording below, so the previous
        // check condition's sense survives to be read.
        if (opcode == scsi_op::kRequestSense) return RequestSense(command);
        m_sense = NoSense();
        if (command.cdb.size() != kScsiMinCdbLength && opcode <= 0x1F) {
            // Group 0 commands are six bytes long.
            result = Check(scsi_sense::kIllegalRequest, scsi_sense::kAscInvalidFieldInCdb);
        } else if (opcode == scsi_op::kInquiry) {
            result = Inquiry(command);
        } else if (opcode == scsi_op::kTestUnitReady) {
            result = ScsiResult{};
        } else {
            result = ExecuteOther(command, stop);
        }
    }
    // Bounds any count that ExecuteOther reports by the buffer size.
    result.transferred = std::min<std::uint32_t>(result.transferred, static_cast<std::uint32_t>(command.data.size()));
    if (result.targetStatus == kTargetStatusCheckCondition) {
        std::copy(result.sense.begin(), result.sense.end(), m_sense.begin());
    }
    return result;
}

ScsiResult StandardScsiDevice::Reset() {
    m_sense = NoSense();
    return ScsiResult{};
}

std::array<std::uint8_t, kInquiryDataSize> StandardScsiDevice::InquiryData() {
    std::array<std::uint8_t, kInquiryDataSize> data{};
    data[0] = m_type;
    data[2] = 0x02;  // SCSI-2
    data[3] = 0x02;  // response data format
    data[4] = kInquiryDataSize - 5;
    std::memcpy(data.data() + 8, m_vendor.data(), 8);
    std::memcpy(data.data() + 16, m_product.data(), 16);
    // Whatever Revision() returns in a subclass is cut or blank-padded to four characters, filling
    // bytes 32 to 35.
    const std::string revision = Fixed(Revision(), 4);
    std::memcpy(data.data() + 32, revision.data(), 4);
    return data;
}

ScsiResult StandardScsiDevice::Inquiry(const ScsiCommand& command) {
    // Vital product data pages are not offered.
    if ((command.cdb[1] & 0x01) != 0 || command.cdb[2] != 0) {
        return Check(scsi_sense::kIllegalRequest, scsi_sense::kAscInvalidFieldInCdb);
    }
    if (command.direction == ScsiDirection::Out)
        return Check(scsi_sense::kIllegalRequest, scsi_sense::kAscInvalidFieldInCdb);
    const auto data = InquiryData();
    ScsiResult r;
    // The allocation length in byte 4 limits the copy, so all 36 bytes go out only when it is 36
    // or more.
    r.transferred = CopyIn(command, data, command.cdb[4]);
    return r;
}

ScsiResult StandardScsiDevice::RequestSense(const ScsiCommand& command) {
    ScsiResult r;
    if (command.direction == ScsiDirection::Out) {
        r = Check(scsi_sense::kIllegalRequest, scsi_sense::kAscInvalidFieldInCdb);
        // Records its own check condition here, because this path returned before Execute's
        // recording.
        std::copy(r.sense.begin(), r.sense.end(), m_sense.begin());
        return r;
    }
    r.transferred = CopyIn(command, m_sense, command.cdb[4]);
    // Cleared after each read, so a second Request Sense returns no sense, even when the
    // allocation length was zero.
    m_sense = NoSense();
    return r;
}

ScsiResult StandardScsiDevice::ExecuteOther(const ScsiCommand&, std::stop_token) {
    return Check(scsi_sense::kIllegalRequest, scsi_sense::kAscInvalidOpcode);
}

}  // namespace velmora::sim
