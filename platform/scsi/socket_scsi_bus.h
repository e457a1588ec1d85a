#pragma once
// A SCSI bus reached over a Unix-domain socket, served by ServeScsiBusModel
// (the sounder simulator program). Connects on first use and again after any
// fault; a lost or garbled connection makes the command fail with host status
// "unexpected bus free" and is dropped, so the next call starts afresh.

#include "common/scsi_bus_model.h"
#include "common/scsi_wire.h"
#include "common/unix_socket.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora {

// How long a bus-info, device-type or reset request waits for its reply. An
// execute waits as long as the device takes, until it is stopped.
inline constexpr int kSocketBusReplyTimeoutMs = 10000;

class SocketScsiBus final : public ScsiBusModel {
public:
    explicit SocketScsiBus(std::string socketPath);

    std::optional<std::uint8_t> AdapterCount() override;
    std::uint8_t DeviceType(std::uint8_t adapter, std::uint8_t target) override;
    ScsiResult Execute(std::uint8_t adapter, std::uint8_t target, const ScsiCommand& command,
                       std::stop_token stop) override;
    ScsiResult ResetDevice(std::uint8_t adapter, std::uint8_t target, std::stop_token stop) override;

private:
    // Sends m_frame and decodes the reply, which must be `expected`. False, with
    // the connection closed, on any fault or when stopped.
    bool Exchange(ScsiWireMessage expected, const std::function<bool()>& stop, int timeoutMs,
                  ScsiWireReply& reply);
    bool Send();

    std::string m_path;
    UniqueFd m_fd;
    // Kept across calls so that their capacity is reused.
    std::vector<std::uint8_t> m_frame;
    std::vector<std::uint8_t> m_payload;
};

}  // namespace velmora
