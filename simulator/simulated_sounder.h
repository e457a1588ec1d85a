#pragma once
// The simulated sounder: its parameter blocks, identification and status, its
// clock, event marks, firmware, and the ping engine, behind the operations the
// SCSI target calls for each block type and those of the front panel and the
// outside world (the control channel). Every operation takes the sounder's
// lock, so the target and the control channel may call from different threads.
//
// Pings: in internal sync the sounder pings at its own rate (or the rate it
// was given) as its time base runs on, and once at each ping trigger; in
// external sync only at each strobe. A ping is ready until the PC reads its
// record; a ping made before that loses the waiting one (counted). Pings are
// made when the sounder is next asked for something, for the times at which
// they fell due: pings that fell due unseen in between are numbered and counted
// as lost. With both channels off nothing is transmitted and no ping is made.

#include "simulator/block_update.h"
#include "simulator/command_log.h"
#include "simulator/event_marks.h"
#include "simulator/firmware.h"
#include "simulator/parameter_blocks.h"
#include "simulator/ping_engine.h"
#include "simulator/sim_clock.h"
#include "simulator/sounder_clock.h"
#include "simulator/sounder_config.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora::sim {

// How a record transfer went: bytes copied and the record's whole length.
struct RecordRead {
    std::size_t copied = 0;
    std::size_t length = 0;
    bool available = false;  // a record exists (ready or read before)
};

struct SounderCounters {
    std::uint64_t pingsMade = 0;
    std::uint64_t pingsLost = 0;   // made and replaced before the PC read them
    std::uint64_t pingsRead = 0;
    std::uint64_t triggers = 0;
    std::uint64_t strobes = 0;
    std::uint64_t identificationReads = 0;
    std::uint16_t recordNumber = 0;  // of the last ping made
    bool pingReady = false;
    bool blockAChanged = false;
    bool blockBChanged = false;
    bool controlRestored = false;    // restore control received
    std::uint64_t powerCycles = 0;   // times switched off and on
    std::int64_t timeMs = 0;         // the sounder's time base
    double pingIntervalMs = 0;
};

class SimulatedSounder {
public:
    static constexpr double kPingerSlewStepMs = 25.0;

    // The clock must outlive the sounder.
    SimulatedSounder(const SounderConfig& config, SimClock& clock, CommandLog* log = nullptr);
    SimulatedSounder(const SimulatedSounder&) = delete;
    SimulatedSounder& operator=(const SimulatedSounder&) = delete;

    const SounderConfig& Config() const { return m_config; }
    const SounderTraits& Traits() const { return m_config.traits; }

    // --- The PC's block types ---
    void ReadStatus(std::span<std::uint8_t> out);         // 11 bytes
    void ReadParameters(Block block, std::span<std::uint8_t> out);
    void SendParameters(Block block, std::span<const std::uint8_t> in);
    void ReadIdentification(std::span<std::uint8_t> out);  // 60 bytes
    RecordRead ReadPingRecord(std::span<std::uint8_t> out);
    RecordRead ReadCarrier(bool lf, std::span<std::uint8_t> out);
    void TagStart();
    void TagLine(std::span<const std::uint8_t> chunk);
    void TagEnd();
    void ProgramPs();
    void ProgramTx();
    void InitializeNvm();
    void PingTrigger();
    void RestoreControl();

    // --- The front panel and the outside world ---
    // A change made at the sounder: checked as a sent block would be, and the
    // block's changed flag raised when the value changes.
    SetOutcome SetParameter(Field field, std::uint32_t value);
    SetOutcome SetParameterText(Field field, std::string_view text);
    // A group of fields changed at the sounder in one go (a set sentence on
    // COM3): `in` is a whole block with the no-change value in every field
    // that is not to change. All or nothing: when any field is refused none
    // changes. A change raises the block's changed flag as the front panel's does.
    BlockUpdate ApplyLocalBlock(Block block, std::span<const std::uint8_t> in);
    // The block as it stands (the clock fields brought up to date), without
    // touching the changed flags the PC's reads clear.
    void PeekParameters(Block block, std::span<std::uint8_t> out);
    std::string RunningPartNumber();
    std::uint32_t Parameter(Field field);
    std::string ParameterText(Field field);
    // An event mark from source 1..5 (6 is the fix-mark command); the text is
    // kept for sources 2 and 5.
    bool InjectEvent(std::uint8_t source, std::string_view text = {});
    // The external sync strobe.
    void Strobe();
    // Switched off and on: the programmed firmware runs, waiting pings and
    // marks are gone, the setup in non-volatile memory stays.
    void PowerCycle();

    FaultSettings Faults();
    // True when the carrier read in progress is to fail (counts the fault down).
    bool TakeCarrierReadFailure();
    void SetFaults(const FaultSettings& faults);

    SounderCounters Counters();
    PingOutput LastPing();
    std::string RunningVersion();
    // Lengths the status block would announce now.
    std::uint16_t AnnouncedPingLength();

private:
    std::int64_t Now() const;
    double IntervalMs() const;
    bool Transmits() const;
    void Advance();
    void MakePing(std::int64_t timeMs);
    // A change from the PC over SCSI, or one made at the sounder (`where`: the
    // front panel, COM3), which raises the block's changed flag.
    void AfterUpdate(const BlockUpdate& update, Block block, bool fromPanel, std::string_view where = "front panel");
    // The block, brought up to date, into `out` (the lock held).
    void CopyBlock(Block block, std::span<std::uint8_t> out);
    // A block B that carried a time of day sets the running clock.
    void SetClockFromBlock(Block block, std::span<const std::uint8_t> in, const BlockUpdate& update);
    void RefreshClockFields();
    void Note(std::string_view text);

    mutable std::mutex m_mutex;
    SounderConfig m_config;
    SimClock& m_clock;
    CommandLog* m_log;
    std::int64_t m_clockStart;
    std::int64_t m_virtualMs = 0;

    ParameterBlocks m_blocks;
    SounderClock m_rtc;
    EventMarks m_events;
    FirmwareStore m_firmware;
    PingEngine m_engine;

    SounderCounters m_counters;
    std::uint64_t m_serial = 0;  // pings made, including those that passed unseen
    std::int64_t m_nextPingMs = 0;
    bool m_lfCarrierReady = false;
    bool m_hfCarrierReady = false;
    bool m_recordExists = false;
    double m_pingerSlewMs = 0;
    PingOutput m_lastPing;
};

}  // namespace velmora::sim
