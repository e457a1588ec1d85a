/*
 * Holds the serial link to one processor module: the transport, the firmware exchanges built on
 * it, and the identification text that GetVersion reads. GetVersion stores the company line and
 * the three lines after it, and CompanyLine and IdentificationLine return them from those members.
 * Until a read stores them, they are empty strings.
 */
#include "flashor/core/flashor_link.h"

namespace velmora {

CFlashorLink::CFlashorLink(SerialPort& port, Host& host, StatusLines& status)
    : m_status(status), m_transport(port, host), m_firmware(m_transport, port, status) {}

const std::string& CFlashorLink::IdentificationLine(int n) const {
    // The number n is one-based, so 1 gives m_lines[0]. Any other number returns m_none, an empty
    // member string, so the returned reference stays valid.
    if (n < 1 || n > 3) return m_none;
    return m_lines[static_cast<std::size_t>(n - 1)];
}

bool CFlashorLink::GetVersion() {
    // Any reply or input left from an earlier exchange is cleared before "/ver" is sent, so it
    // cannot be read as the answer.
    m_transport.ClearReply();
    m_transport.Purge();
    (void)m_transport.Write("/ver\r\n");
    const auto take = [this](std::string& into) {
        if (!m_transport.ReadReplyLine()) return false;
        // Each stored copy is cut to kIdentificationLineMax characters. The company check below
        // compares the full reply, not this copy.
        into.assign(m_transport.Reply().substr(0, kIdentificationLineMax));
        return true;
    };
    bool found = false;
    // At most four lines are read while looking for the company line. Lines before it are dropped,
    // and a failed read stops the search.
    for (int i = 0; i < 4 && !found; ++i) {
        if (!take(m_company)) break;
        found = m_transport.Reply() == "Velmora Engineering Limited";
    }
    if (!found) {
        m_status.Set(2, kGetVersionFailedText);
        return false;
    }
    for (auto& line : m_lines) {
        if (!take(line)) return false;
    }
    // At most five more lines are read. The call succeeds only when one of them contains '?'. A
    // timeout here fails without setting a status line.
    for (int i = 0; i < 5; ++i) {
        if (!m_transport.ReadReplyLine()) return false;
        if (m_transport.Reply().find('?') != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace velmora
