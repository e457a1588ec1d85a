#pragma once
// The sounder as a SCSI target: a processor device (type 3) with vendor
// "Velmora " and the two vendor commands, ReceiveVMR (0x09) and SendVMR (0x0B),
// whose CDB byte 2 names the block. Fixed-size blocks must be asked for with
// their exact length; the zero-length commands with length 0. Anything else
// (an unknown block type, a wrong length, a reserved CDB byte that is not 0,
// a transfer in the wrong direction) ends in a check condition with sense key
// "illegal request" and changes nothing.

#include "simulator/scsi_device.h"
#include "simulator/simulated_sounder.h"

namespace velmora::sim {

inline constexpr std::string_view kSounderVendor = "Velmora ";
inline constexpr std::string_view kSounderProduct = "740 ECHOSOUNDER ";

class SounderScsiTarget final : public StandardScsiDevice {
public:
    explicit SounderScsiTarget(SimulatedSounder& sounder);

protected:
    ScsiResult ExecuteOther(const ScsiCommand& command, std::stop_token stop) override;
    std::string Revision() override { return m_sounder.RunningVersion(); }

private:
    ScsiResult Receive(const ScsiCommand& command, std::uint8_t type, std::uint32_t length);
    ScsiResult Send(const ScsiCommand& command, std::uint8_t type, std::uint32_t length);
    ScsiResult ReceiveRecord(const ScsiCommand& command, std::uint8_t type, std::uint32_t length);

    SimulatedSounder& m_sounder;
};

// Waits `ms` in short steps; false when stopped first.
bool SleepUnlessStopped(std::uint32_t ms, std::stop_token stop);

}  // namespace velmora::sim
