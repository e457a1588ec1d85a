/*
 * Carries out the sounder's query and set operations over a SentenceTransport. A query goes
 * through Exchange, which writes the query sentence and reads reply lines until one holds the
 * sentence's reply tag, recording in m_lastFailure why it failed. The caller then parses the
 * matching line left in the transport's reply buffer into the current setup, the identification,
 * the clock reading or a pulse-type list. A set formats a sentence from the desired setup or the
 * clock and only writes it, keeping the text in m_transmit for Transmitted(). Most GetPvmrNN and
 * SetPvmrNN operations just forward their number to QuerySetup, SendSetup or QueryPulseTypes.
 */
#include "serial/serial_sounder.h"

#include "serial/local_time_of_day.h"
#include "serial/reply_fields.h"
#include "serial/sentence_catalogue.h"

#include <chrono>
#include <cstdio>

namespace velmora {

// The clock starts as SystemEpochMilliseconds; SetClock replaces it, and here only SetPvmr38 reads
// it.
CSerialSounder::CSerialSounder(SerialChannel& channel, Host& host, StatusLines& status)
    : m_transport(channel, host), m_status(status), m_clock(&SystemEpochMilliseconds) {}

bool CSerialSounder::Exchange(int number) {
    // Reset first so that a successful exchange leaves None rather than the previous query's
    // failure.
    m_lastFailure = QueryFailure::None;
    m_transmit = QuerySentence(number);
    // Emptying the reply and purging the input keep a line left from an earlier exchange from
    // being taken as this query's answer.
    m_transport.ClearReply();
    m_transport.Purge();
    // A failed write is reported and the reply waited for all the same.
    (void)m_transport.WriteOrReport(m_transmit);
    // Only a line that contains this tag ends the wait successfully; other lines are read and
    // passed over.
    const std::string tag = ReplyTag(number);
    // A sounder that keeps talking without ever sending the line asked for
    // is given the silence bound plus the time of 1024 characters.
    using Clock = std::chrono::steady_clock;
    // For example, a 2000 ms silence bound and a character time of 1000 µs give 2000 ms plus
    // 1,024,000 µs, an overall bound of 3.024 s.
    const auto bound = std::chrono::milliseconds(m_transport.SilenceBoundMs()) +
                       std::chrono::microseconds(static_cast<long long>(1024 * m_transport.Channel().CharacterMicros()));
    // The deadline is taken after the write, so the time the write takes is not counted against
    // the reply.
    const auto deadline = Clock::now() + bound;
    for (;;) {
        // Each line read can itself wait up to the silence bound, so the whole exchange may run
        // past the deadline by up to one silence bound.
        if (!m_transport.ReadReplyLine()) {
            // The transport is asked after the failed read, which tells a lost link apart from
            // plain silence.
            m_lastFailure = m_transport.LinkLost() ? QueryFailure::LinkLost : QueryFailure::NoReply;
            return false;
        }
        const std::string_view line = m_transport.Reply();
        // Only an exact match counts as a refusal; a longer line that merely contains the refusal
        // text is treated as any other line.
        if (line == kRefusalText) {
            m_lastFailure = QueryFailure::Refused;
            return false;
        }
        // The tag may sit anywhere in the line; the matching line stays in Reply() for the caller
        // to parse.
        if (line.find(tag) != std::string_view::npos) return true;
        // The deadline is tested only after a non-matching line, so a matching line that arrives
        // late still succeeds.
        if (Clock::now() >= deadline) {
            m_lastFailure = QueryFailure::NoReply;
            return false;
        }
    }
}

// Sentences 0, 38, 97 and 98 have their own parsers; every other number goes through the catalogue
// and fills the current setup.
bool CSerialSounder::Query(int number) {
    switch (number) {
    case 0: return GetPvmr00();
    case 38: return GetPvmr38();
    case 97: return GetPvmr97();
    case 98: return GetPvmr98();
    default: return QuerySetup(number);
    }
}

// Sentences 38 and 39 are built here; every other number is formatted from the catalogue and the
// desired setup.
bool CSerialSounder::Set(int number) {
    switch (number) {
    case 38: return SetPvmr38();
    case 39: return SetPvmr39();
    default: return SendSetup(number);
    }
}

// The catalogue lookup comes first, so a number it does not list returns false without anything
// being written.
bool CSerialSounder::QuerySetup(int number) {
    const SentenceSpec* spec = FindSentence(number);
    if (!spec) return false;
    if (!Exchange(number)) return false;
    // The current setup changes only after a matching reply; a failed exchange leaves it as it
    // was.
    StoreReplyFields(*spec, m_transport.Reply(), m_current);
    return true;
}

// Unlike QuerySetup there is no catalogue lookup; a reply that does not parse is marked Malformed
// and the list is left untouched.
bool CSerialSounder::QueryPulseTypes(int number, PulseTypeList& list) {
    if (!Exchange(number)) return false;
    const auto parsed = ParsePulseTypeList(m_transport.Reply());
    if (!parsed) {
        m_lastFailure = QueryFailure::Malformed;
        return false;
    }
    list = *parsed;
    return true;
}

bool CSerialSounder::GetPvmr00() {
    if (!Exchange(0)) return false;
    m_identification = ParseIdentification(m_transport.Reply());
    m_status.Set(2, "GetPvmr00 returned: " + std::string(m_transport.Reply()) + ".");
    return true;
}

bool CSerialSounder::GetPvmr38() {
    if (!Exchange(38)) return false;
    // The clock reading is parsed as a decimal from FieldText(reply, 8, 8) and stored as an
    // unsigned 32-bit value for TimeRead().
    m_timeRead = static_cast<std::uint32_t>(ParseDecimalField(FieldText(m_transport.Reply(), 8, 8)));
    return true;
}

// The text is kept before the write, so Transmitted() shows what was attempted even when the write
// fails; Write, not WriteOrReport, is used, so a failed set write is only returned as false and
// not reported.
bool CSerialSounder::SendText(std::string text) {
    m_transmit = std::move(text);
    return m_transport.Write(m_transmit);
}

bool CSerialSounder::SendSetup(int number) {
    const SentenceSpec* spec = FindSentence(number);
    if (!spec) return false;
    return SendText(FormatSetSentence(*spec, m_desired));
}

bool CSerialSounder::SetPvmr38() {
    // The time is stored before sending so it can be compared with TimeRead() from a later
    // GetPvmr38.
    m_timeSent = LocalMillisecondsOfDayAt(m_clock());
    char text[32];
    // %08u pads to eight digits: 01:02:03 is 3,723,000 ms and gives "$PVMR38,03723000\r\n", 18
    // characters, which fits the 32-byte buffer; the largest time of day, 86,399,999 ms, still has
    // eight digits.
    std::snprintf(text, sizeof text, "$PVMR38,%08u\r\n", static_cast<unsigned>(m_timeSent));
    return SendText(text);
}

// Sentence 39 carries no fields, so its text is fixed and the desired setup is not read.
bool CSerialSounder::SetPvmr39() { return SendText("$PVMR39,\r\n"); }

// Each of these reads its sentence into the current setup through the catalogue.
bool CSerialSounder::GetPvmr01() { return QuerySetup(1); }
bool CSerialSounder::GetPvmr04() { return QuerySetup(4); }
bool CSerialSounder::GetPvmr05() { return QuerySetup(5); }
bool CSerialSounder::GetPvmr06() { return QuerySetup(6); }
bool CSerialSounder::GetPvmr07() { return QuerySetup(7); }
bool CSerialSounder::GetPvmr08() { return QuerySetup(8); }
bool CSerialSounder::GetPvmr09() { return QuerySetup(9); }
bool CSerialSounder::GetPvmr10() { return QuerySetup(10); }
bool CSerialSounder::GetPvmr11() { return QuerySetup(11); }
bool CSerialSounder::GetPvmr12() { return QuerySetup(12); }
bool CSerialSounder::GetPvmr13() { return QuerySetup(13); }
bool CSerialSounder::GetPvmr14() { return QuerySetup(14); }
bool CSerialSounder::GetPvmr15() { return QuerySetup(15); }
bool CSerialSounder::GetPvmr16() { return QuerySetup(16); }
bool CSerialSounder::GetPvmr17() { return QuerySetup(17); }
bool CSerialSounder::GetPvmr18() { return QuerySetup(18); }
bool CSerialSounder::GetPvmr19() { return QuerySetup(19); }
bool CSerialSounder::GetPvmr20() { return QuerySetup(20); }
bool CSerialSounder::GetPvmr21() { return QuerySetup(21); }
bool CSerialSounder::GetPvmr22() { return QuerySetup(22); }
bool CSerialSounder::GetPvmr23() { return QuerySetup(23); }
bool CSerialSounder::GetPvmr24() { return QuerySetup(24); }
bool CSerialSounder::GetPvmr25() { return QuerySetup(25); }
bool CSerialSounder::GetPvmr26() { return QuerySetup(26); }
bool CSerialSounder::GetPvmr27() { return QuerySetup(27); }
bool CSerialSounder::GetPvmr28() { return QuerySetup(28); }
bool CSerialSounder::GetPvmr29() { return QuerySetup(29); }
bool CSerialSounder::GetPvmr30() { return QuerySetup(30); }
bool CSerialSounder::GetPvmr31() { return QuerySetup(31); }
bool CSerialSounder::GetPvmr32() { return QuerySetup(32); }
bool CSerialSounder::GetPvmr33() { return QuerySetup(33); }
bool CSerialSounder::GetPvmr34() { return QuerySetup(34); }
bool CSerialSounder::GetPvmr35() { return QuerySetup(35); }
bool CSerialSounder::GetPvmr36() { return QuerySetup(36); }
bool CSerialSounder::GetPvmr37() { return QuerySetup(37); }
bool CSerialSounder::GetPvmr40() { return QuerySetup(40); }
bool CSerialSounder::GetPvmr41() { return QuerySetup(41); }
bool CSerialSounder::GetPvmr42() { return QuerySetup(42); }
// Sentence 97 fills the LF pulse-type list and 98 the HF one.
bool CSerialSounder::GetPvmr97() { return QueryPulseTypes(97, m_lfPulseTypes); }
bool CSerialSounder::GetPvmr98() { return QueryPulseTypes(98, m_hfPulseTypes); }
// Each of these formats its sentence from the desired setup and writes it without waiting for an
// answer.
bool CSerialSounder::SetPvmr01() { return SendSetup(1); }
bool CSerialSounder::SetPvmr04() { return SendSetup(4); }
bool CSerialSounder::SetPvmr05() { return SendSetup(5); }
bool CSerialSounder::SetPvmr06() { return SendSetup(6); }
bool CSerialSounder::SetPvmr07() { return SendSetup(7); }
bool CSerialSounder::SetPvmr08() { return SendSetup(8); }
bool CSerialSounder::SetPvmr09() { return SendSetup(9); }
bool CSerialSounder::SetPvmr10() { return SendSetup(10); }
bool CSerialSounder::SetPvmr11() { return SendSetup(11); }
bool CSerialSounder::SetPvmr12() { return SendSetup(12); }
bool CSerialSounder::SetPvmr13() { return SendSetup(13); }
bool CSerialSounder::SetPvmr14() { return SendSetup(14); }
bool CSerialSounder::SetPvmr15() { return SendSetup(15); }
bool CSerialSounder::SetPvmr16() { return SendSetup(16); }
bool CSerialSounder::SetPvmr17() { return SendSetup(17); }
bool CSerialSounder::SetPvmr18() { return SendSetup(18); }
bool CSerialSounder::SetPvmr19() { return SendSetup(19); }
bool CSerialSounder::SetPvmr20() { return SendSetup(20); }
bool CSerialSounder::SetPvmr21() { return SendSetup(21); }
bool CSerialSounder::SetPvmr22() { return SendSetup(22); }
bool CSerialSounder::SetPvmr23() { return SendSetup(23); }
bool CSerialSounder::SetPvmr24() { return SendSetup(24); }
bool CSerialSounder::SetPvmr25() { return SendSetup(25); }
bool CSerialSounder::SetPvmr26() { return SendSetup(26); }
bool CSerialSounder::SetPvmr27() { return SendSetup(27); }
bool CSerialSounder::SetPvmr28() { return SendSetup(28); }
bool CSerialSounder::SetPvmr29() { return SendSetup(29); }
bool CSerialSounder::SetPvmr30() { return SendSetup(30); }
bool CSerialSounder::SetPvmr31() { return SendSetup(31); }
bool CSerialSounder::SetPvmr32() { return SendSetup(32); }
bool CSerialSounder::SetPvmr33() { return SendSetup(33); }
bool CSerialSounder::SetPvmr34() { return SendSetup(34); }
bool CSerialSounder::SetPvmr35() { return SendSetup(35); }
bool CSerialSounder::SetPvmr36() { return SendSetup(36); }
bool CSerialSounder::SetPvmr37() { return SendSetup(37); }
bool CSerialSounder::SetPvmr40() { return SendSetup(40); }
bool CSerialSounder::SetPvmr41() { return SendSetup(41); }
bool CSerialSounder::SetPvmr42() { return SendSetup(42); }

}  // namespace velmora
