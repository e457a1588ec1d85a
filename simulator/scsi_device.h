#pragma once
// A device on the simulated SCSI bus. StandardScsiDevice answers the commands
// every device has (Inquiry, Test Unit Ready, Request Sense) and keeps the
// sense data of its last check condition until Request Sense fetches it or
// another command starts; anything else goes to ExecuteOther, which by default
// refuses it as an invalid operation code. Every transfer is bounded by the
// command's buffer.

#include "common/scsi_bus_model.h"

#include <array>
#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

namespace velmora::sim {

namespace scsi_op {
inline constexpr std::uint8_t kTestUnitReady = 0x00;
inline constexpr std::uint8_t kRequestSense = 0x03;
inline constexpr std::uint8_t kReceiveVmr = 0x09;
inline constexpr std::uint8_t kSendVmr = 0x0B;
inline constexpr std::uint8_t kInquiry = 0x12;
}  // namespace scsi_op

namespace scsi_sense {
inline constexpr std::uint8_t kNotReady = 0x02;
inline constexpr std::uint8_t kHardwareError = 0x04;
inline constexpr std::uint8_t kIllegalRequest = 0x05;
inline constexpr std::uint8_t kAscLogicalUnitNotReady = 0x04;
inline constexpr std::uint8_t kAscParameterListLength = 0x1A;
inline constexpr std::uint8_t kAscInvalidOpcode = 0x20;
inline constexpr std::uint8_t kAscInvalidFieldInCdb = 0x24;
// The sounder's own codes.
inline constexpr std::uint8_t kAscOutputFifoOverflow = 0x80;
inline constexpr std::uint8_t kAscSendDataDmaAbort = 0x81;
}  // namespace scsi_sense

inline constexpr std::size_t kInquiryDataSize = 36;

class ScsiTargetDevice {
public:
    virtual ~ScsiTargetDevice() = default;
    virtual std::uint8_t DeviceType() const = 0;
    virtual ScsiResult Execute(const ScsiCommand& command, std::stop_token stop) = 0;
    virtual ScsiResult Reset() = 0;
};

class StandardScsiDevice : public ScsiTargetDevice {
public:
    // Vendor is cut or padded with blanks to 8 characters, product to 16.
    StandardScsiDevice(std::uint8_t type, std::string_view vendor, std::string_view product);

    std::uint8_t DeviceType() const override { return m_type; }
    ScsiResult Execute(const ScsiCommand& command, std::stop_token stop) final;
    ScsiResult Reset() override;

    // The standard inquiry data (36 bytes).
    std::array<std::uint8_t, kInquiryDataSize> InquiryData();

protected:
    virtual ScsiResult ExecuteOther(const ScsiCommand& command, std::stop_token stop);
    // Four characters for the product revision level.
    virtual std::string Revision() { return "1.00"; }

    // A check condition whose sense data Request Sense will return.
    static ScsiResult Check(std::uint8_t senseKey, std::uint8_t asc) { return ScsiCheckCondition(senseKey, asc); }

private:
    ScsiResult Inquiry(const ScsiCommand& command);
    ScsiResult RequestSense(const ScsiCommand& command);

    std::uint8_t m_type;
    std::string m_vendor;
    std::string m_product;
    std::array<std::uint8_t, kScsiMaxSenseLength> m_sense{};
};

// Copies what fits of `source` into the command's buffer, at most `limit` bytes.
std::uint32_t CopyIn(const ScsiCommand& command, std::span<const std::uint8_t> source, std::size_t limit);

}  // namespace velmora::sim
