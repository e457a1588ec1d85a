// The view's clock and calendar: Sync Time with its repeats, Date Set, and the
// command line's firmware download.

#include "bathyra/core/bathyra_view.h"
#include "bathyra/core/parameter_blocks.h"

namespace velmora {

// Starts a clock sync and returns true only when one was started. It refuses with a warning when
// no sounder is found, refuses silently while a sync is already running, and optionally asks the
// user first. Otherwise it resets the repeat count, queues block B with the PC time and runs the
// dispatcher.
bool CBathyraView::SyncTime(bool ask) {
    if (!m_pEchoScsi->SounderFound()) {
        m_host.ShowMessage(kNoSounderDetected, MessageIcon::Warning);
        return false;
    }
    if (m_TimeSyncInProgress) return false;
    if (ask && !m_host.AskOkCancel(kSyncCaption, kSyncQuestion)) return false;
    m_TimeSyncAttempts = 0;
    m_TimeSyncSucceeded = false;
    m_TimeSyncInProgress = true;
    SendPcTime();
    RunDispatcher();
    return true;
}

// The time itself is written just before block B leaves (BeforeSendingBlockB),
// so that nothing between this request and the transfer makes it old.
void CBathyraView::SendPcTime() {
    // Only flags the request here. BeforeSendingBlockB reads the flag and clears it.
    m_SendPcTime = true;
    m_pEchoScsi->Requests().exchangeB = true;
}

// The flag is cleared once the time is written, so later block B exchanges that SendPcTime did not
// ask for leave TimeOfDay as it is.
void CBathyraView::BeforeSendingBlockB() {
    if (!m_SendPcTime) return;
    m_SendPcTime = false;
    m_pSounder->SetOutB(parms_b::TimeOfDay, TimeOfDayMs(m_host.Now()));
}

// Stamps the moment block B arrived. CheckTimeSync then compares the sounder's clock with the PC
// time of that read, not of the check.
void CBathyraView::AfterReadingBlockB() { m_BlockBReadTime = m_host.Now(); }

void CBathyraView::CheckTimeSync() {
    const std::uint32_t sounder = m_pSounder->InB(parms_b::TimeOfDay);
    // Compares the clocks the short way round midnight. With the PC at 1,000 ms and the sounder at
    // 86,399,900 ms, the forward gap is 86,398,900 and the result is 1,100.
    if (ClockDifferenceMs(TimeOfDayMs(m_BlockBReadTime), sounder) < kSyncToleranceMs) {
        m_TimeSyncInProgress = false;
        m_TimeSyncSucceeded = true;
        m_host.ShowMessage(kSyncSucceeded, MessageIcon::Information);
        return;
    }
    // The counter counts only repeats, so a sync that keeps failing makes kSyncRepeats + 1
    // transfers before giving up.
    if (m_TimeSyncAttempts >= kSyncRepeats) {
        m_TimeSyncInProgress = false;
        m_host.ShowMessage(kSyncFailed, MessageIcon::Warning);
        return;
    }
    // A repeat with a fresh PC time; the dispatcher runs when this result is done.
    ++m_TimeSyncAttempts;
    SendPcTime();
}

DateSetting CBathyraView::IncomingDate() const {
    DateSetting date;
    // Any nonzero JulianDate value counts as julian.
    date.julian = m_pSounder->InB(parms_b::JulianDate) != 0;
    date.day = static_cast<int>(m_pSounder->InB(parms_b::Day));
    date.month = static_cast<int>(m_pSounder->InB(parms_b::Month));
    date.year = static_cast<int>(m_pSounder->InB(parms_b::Year));
    // Clamped, so a dialog seeded from the sounder never sees a month or day outside its lists.
    return LimitDate(date);
}

void CBathyraView::SendDate(const DateSetting& date, bool syncToPc) {
    if (!m_pEchoScsi->SounderFound()) {
        m_host.ShowMessage(kNoSounderDetected, MessageIcon::Warning);
        return;
    }
    DateSetting out = date;
    // Only day, month and year come from the PC clock. The julian flag is still the caller's.
    if (syncToPc) {
        const LocalDateTime now = m_host.Now();
        out.day = now.day;
        out.month = now.month;
        out.year = now.year;
    }
    out = LimitDate(out);
    CSounder& s = *m_pSounder;
    s.SetOutB(parms_b::JulianDate, date.julian ? 1 : 0);
    s.SetOutB(parms_b::Day, static_cast<std::uint32_t>(out.day));
    s.SetOutB(parms_b::Month, static_cast<std::uint32_t>(out.month));
    s.SetOutB(parms_b::Year, static_cast<std::uint32_t>(out.year));
    // Sets the exchange request for block B and runs the dispatcher.
    ExchangeAfterCommand(ParameterBlock::B);
}

// Returns false when no sounder is found or the file does not open. Otherwise it points the SCSI
// layer at m_pTagFiles as its line source and requests the load.
bool CBathyraView::LoadTagFile(const std::string& path) {
    if (!m_pEchoScsi->SounderFound()) {
        m_host.ShowMessage(kNoSounderDetected, MessageIcon::Warning);
        return false;
    }
    if (!m_pTagFiles->OpenTagFilePath(path)) return false;
    m_pEchoScsi->SetTagLineSource(m_pTagFiles.get());
    m_pEchoScsi->Requests().loadTag = true;
    RunDispatcher();
    return true;
}

}  // namespace velmora
