#pragma once
// Drives the SCSI manager the way the PC program's SCSI layer does: one
// registered exec block, one 64 KiB buffer, one completion event; each command
// is sent, waited for and its outcome read back from the block.

#include "common/scsi_bus_model.h"
#include "platform/scsi/aspi_manager.h"
#include "platform/scsi/aspi_srb.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velmora::test {

struct AspiOutcome {
    std::uint8_t status = 0;      // SRB_Status
    std::uint8_t hostStatus = 0;  // SRB_HaStat
    std::uint8_t targetStatus = 0;
    std::array<std::uint8_t, 16> sense{};
    std::vector<std::uint8_t> data;  // data in: the bytes asked for

    std::uint8_t SenseKey() const { return sense[2] & 0x0F; }
    std::uint8_t Asc() const { return sense[12]; }
};

class AspiClient {
public:
    static constexpr std::size_t kBufferSize = 65536;

    explicit AspiClient(ScsiBusModel& bus);
    ~AspiClient();

    std::uint32_t SupportInfo() { return m_manager.GetASPI32SupportInfo(); }
    std::uint8_t DeviceType(std::uint8_t adapter, std::uint8_t target);

    // One command; `out` is sent for data-out commands.
    AspiOutcome Exec(std::uint8_t adapter, std::uint8_t target, std::uint8_t flags, std::uint32_t length,
                     std::span<const std::uint8_t> cdb, std::span<const std::uint8_t> out = {});
    AspiOutcome Inquiry(std::uint8_t adapter, std::uint8_t target);
    AspiOutcome TestUnitReady(std::uint8_t adapter, std::uint8_t target);
    AspiOutcome RequestSense(std::uint8_t adapter, std::uint8_t target);
    AspiOutcome Receive(std::uint8_t adapter, std::uint8_t target, std::uint8_t type, std::uint16_t length);
    AspiOutcome Send(std::uint8_t adapter, std::uint8_t target, std::uint8_t type, std::span<const std::uint8_t> block);

    // Starts a command without waiting; Wait ends it.
    void Start(std::uint8_t adapter, std::uint8_t target, std::uint8_t flags, std::uint32_t length,
               std::span<const std::uint8_t> cdb);
    AspiOutcome Wait(std::uint32_t length);
    // The exec block's status byte as it stands now.
    std::uint8_t CurrentStatus() { return LoadSrbStatus(m_exec); }
    std::uint8_t AbortExec();

    AspiManager& Manager() { return m_manager; }

private:
    // Registered memory is declared before the manager so that it outlives it.
    std::array<std::uint8_t, srb_exec::kSize> m_exec{};
    std::vector<std::uint8_t> m_buffer = std::vector<std::uint8_t>(kBufferSize);
    std::shared_ptr<CompletionEvent> m_event = std::make_shared<CompletionEvent>();
    AspiManager m_manager;
    std::uint32_t m_execHandle = 0;
    std::uint32_t m_bufferHandle = 0;
    std::uint32_t m_eventHandle = 0;
};

// Vendor identification (bytes 8-15) and product (16-31) of inquiry data.
std::string InquiryVendor(const AspiOutcome& inquiry);
std::string InquiryProduct(const AspiOutcome& inquiry);

}  // namespace velmora::test
