#pragma once
// Sernak's picture of the sounder over its COM3 sentence protocol: the
// current and desired setup records, the firmware identification, the
// pulse-type lists and the sounder's clock, with one query (GetPvmrNN) per
// readable sentence and one set operation (SetPvmrNN) per settable one.
//
// A query purges the input, writes "$pvmr00,NN", and reads reply lines until
// one contains "PVMRNN"; a line that is exactly the refusal text fails it, so
// does a reply wait past its bound (silence, or a sounder that never sends the
// line asked for) and a lost link. A set sentence is written and not
// answered: only the matching query proves it. Callers test their Cancel flags
// between operations; the one message each reply read dispatches may set them.

#include "platform/host/host.h"
#include "platform/serial/serial_channel.h"
#include "serial/firmware_identification.h"
#include "serial/pulse_type_list.h"
#include "serial/sentence_transport.h"
#include "serial/sounder_setup.h"
#include "serial/status_lines.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

// Why the last query failed.
enum class QueryFailure { None, Refused, NoReply, Malformed, LinkLost };

class CSerialSounder {
public:
    using EpochClock = std::function<std::int64_t()>;  // milliseconds since 1970

    CSerialSounder(SerialChannel& channel, Host& host, StatusLines& status);

    SounderSetup& Current() { return m_current; }
    SounderSetup& Desired() { return m_desired; }
    const FirmwareIdentification& Identification() const { return m_identification; }
    const PulseTypeList& LfPulseTypes() const { return m_lfPulseTypes; }
    const PulseTypeList& HfPulseTypes() const { return m_hfPulseTypes; }
    std::uint32_t TimeSent() const { return m_timeSent; }
    std::uint32_t TimeRead() const { return m_timeRead; }

    bool GetPvmr00();
    bool GetPvmr01();
    bool GetPvmr04();
    bool GetPvmr05();
    bool GetPvmr06();
    bool GetPvmr07();
    bool GetPvmr08();
    bool GetPvmr09();
    bool GetPvmr10();
    bool GetPvmr11();
    bool GetPvmr12();
    bool GetPvmr13();
    bool GetPvmr14();
    bool GetPvmr15();
    bool GetPvmr16();
    bool GetPvmr17();
    bool GetPvmr18();
    bool GetPvmr19();
    bool GetPvmr20();
    bool GetPvmr21();
    bool GetPvmr22();
    bool GetPvmr23();
    bool GetPvmr24();
    bool GetPvmr25();
    bool GetPvmr26();
    bool GetPvmr27();
    bool GetPvmr28();
    bool GetPvmr29();
    bool GetPvmr30();
    bool GetPvmr31();
    bool GetPvmr32();
    bool GetPvmr33();
    bool GetPvmr34();
    bool GetPvmr35();
    bool GetPvmr36();
    bool GetPvmr37();
    bool GetPvmr38();
    bool GetPvmr40();
    bool GetPvmr41();
    bool GetPvmr42();
    bool GetPvmr97();
    bool GetPvmr98();

    bool SetPvmr01();
    bool SetPvmr04();
    bool SetPvmr05();
    bool SetPvmr06();
    bool SetPvmr07();
    bool SetPvmr08();
    bool SetPvmr09();
    bool SetPvmr10();
    bool SetPvmr11();
    bool SetPvmr12();
    bool SetPvmr13();
    bool SetPvmr14();
    bool SetPvmr15();
    bool SetPvmr16();
    bool SetPvmr17();
    bool SetPvmr18();
    bool SetPvmr19();
    bool SetPvmr20();
    bool SetPvmr21();
    bool SetPvmr22();
    bool SetPvmr23();
    bool SetPvmr24();
    bool SetPvmr25();
    bool SetPvmr26();
    bool SetPvmr27();
    bool SetPvmr28();
    bool SetPvmr29();
    bool SetPvmr30();
    bool SetPvmr31();
    bool SetPvmr32();
    bool SetPvmr33();
    bool SetPvmr34();
    bool SetPvmr35();
    bool SetPvmr36();
    bool SetPvmr37();
    bool SetPvmr38();
    bool SetPvmr39();
    bool SetPvmr40();
    bool SetPvmr41();
    bool SetPvmr42();

    // The query and set exchanges by sentence number (the operations above
    // call these); false for a number that is not in the catalogue.
    bool Query(int number);
    bool Set(int number);

    bool ReadReplyLine() { return m_transport.ReadReplyLine(); }
    bool ReadReplyChars(std::size_t n) { return m_transport.ReadReplyChars(n); }
    bool ProbePrompt() { return m_transport.ProbePrompt(); }

    std::string_view Reply() const { return m_transport.Reply(); }
    const std::string& Transmitted() const { return m_transmit; }
    QueryFailure LastFailure() const { return m_lastFailure; }
    SentenceTransport& Transport() { return m_transport; }
    // The clock sentence 38 takes its value from (tests fix the moment).
    void SetClock(EpochClock clock) { m_clock = std::move(clock); }

private:
    // Sends the query and reads up to the matching reply line.
    bool Exchange(int number);
    bool QuerySetup(int number);
    bool QueryPulseTypes(int number, PulseTypeList& list);
    bool SendSetup(int number);
    bool SendText(std::string text);

    SentenceTransport m_transport;
    StatusLines& m_status;
    EpochClock m_clock;
    std::string m_transmit;
    SounderSetup m_current;
    SounderSetup m_desired;
    FirmwareIdentification m_identification;
    PulseTypeList m_lfPulseTypes;
    PulseTypeList m_hfPulseTypes;
    std::uint32_t m_timeSent = 0;
    std::uint32_t m_timeRead = 0;
    QueryFailure m_lastFailure = QueryFailure::None;
};

}  // namespace velmora
