#pragma once
// The seam between the thermal recorder and a parallel port: its data, status
// and control registers. A real port (Linux ppdev) and the emulated recorder
// implement it.

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// Status register: bit 7 is set while the recorder is ready (not busy).
inline constexpr std::uint8_t kStatusNotBusy = 0x80;

class ParallelPort {
public:
    virtual ~ParallelPort() = default;

    // Takes the port for one job or Hardcopy session; false with LastError() when it cannot.
    virtual bool Claim() = 0;
    virtual void Release() = 0;
    virtual bool Claimed() const = 0;

    // Each register access fails (false / nullopt) when the port refuses it.
    virtual bool WriteData(std::uint8_t value) = 0;
    virtual std::optional<std::uint8_t> ReadStatus() = 0;
    virtual bool WriteControl(std::uint8_t value) = 0;

    // True when the status can change only with time passing (a real device):
    // the waiting side then polls with short sleeps. An emulated recorder
    // answers at once.
    virtual bool NeedsPolling() const = 0;

    virtual const std::string& LastError() const = 0;
};

}  // namespace velmora
