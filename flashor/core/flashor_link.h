#pragma once
// CFlashorLink: Flashor's side of the serial line to one processor module:
// the identification query ("/ver"), kept as the company line and the three
// lines after it, and the firmware exchanges for the chosen module.

#include "platform/host/host.h"
#include "platform/serial/serial_port.h"
#include "serial/firmware_exchanges.h"
#include "serial/sentence_transport.h"
#include "serial/status_lines.h"

#include <array>
#include <string>

namespace velmora {

inline constexpr char kGetVersionFailedText[] = "GetVersion failed to read the expected data.";
// Each identification line is kept to this many characters.
inline constexpr std::size_t kIdentificationLineMax = 49;

class CFlashorLink {
public:
    CFlashorLink(SerialPort& port, Host& host, StatusLines& status);

    // "/ver": the company line within 4 lines, three identification lines,
    // then a line with '?' within 5 more. Failure writes status line 2 when
    // the company line never came.
    bool GetVersion();

    const std::string& CompanyLine() const { return m_company; }
    // Lines 1..3 after the company line ("" outside).
    const std::string& IdentificationLine(int n) const;

    SentenceTransport& Transport() { return m_transport; }
    FirmwareExchanges& Firmware() { return m_firmware; }

private:
    StatusLines& m_status;
    SentenceTransport m_transport;
    FirmwareExchanges m_firmware;
    std::string m_company;
    std::array<std::string, 3> m_lines;
    std::string m_none;
};

}  // namespace velmora
