#pragma once
// A real parallel port through the Linux ppdev driver (/dev/parportN). The
// user needs read/write access to the device, normally by membership of the
// `lp` group. The port is claimed once (PPCLAIM) and kept until Release();
// the data lines are driven forward.

#include "platform/parport/parallel_port.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The device for a legacy port base: 0378h is /dev/parport0, 0278h is
// /dev/parport1. `overridePath`, when not empty (the device named with
// --recorder /dev/parportN), wins.
std::string ParportDeviceForBase(std::uint16_t base, std::string_view overridePath = {});

class PpdevPort final : public ParallelPort {
public:
    explicit PpdevPort(std::string devicePath);
    ~PpdevPort() override;
    PpdevPort(const PpdevPort&) = delete;
    PpdevPort& operator=(const PpdevPort&) = delete;

    bool Claim() override;
    void Release() override;
    bool Claimed() const override { return m_claimed; }
    bool WriteData(std::uint8_t value) override;
    std::optional<std::uint8_t> ReadStatus() override;
    bool WriteControl(std::uint8_t value) override;
    bool NeedsPolling() const override { return true; }
    const std::string& LastError() const override { return m_error; }

    const std::string& DevicePath() const { return m_path; }

private:
    bool Fail(std::string_view what);

    std::string m_path;
    int m_fd = -1;
    bool m_claimed = false;
    std::string m_error;
};

}  // namespace velmora
