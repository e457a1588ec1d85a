/*
 * Writes a download's percent over the same terminal line, redrawing only when the rounded percent
 * changes. m_lastPercent starts at -1, so the first call always prints.
 */
#include "serial/progress_line.h"

#include "serial/firmware_exchanges.h"

namespace velmora {

void ProgressLine::Show(std::uint64_t sent, std::uint64_t length) {
    const int percent = DownloadPercent(sent, length);
    if (percent == m_lastPercent) return;
    m_lastPercent = percent;
    std::fprintf(m_stream, "\r%s", DownloadProgressText(sent, length).c_str());
    // A repeated 100 is stopped by the check above, so the line end is written only once.
    if (percent == 100) std::fputc('\n', m_stream);
    std::fflush(m_stream);
}

}  // namespace velmora
