/*
 * Simulates the sounder as one mutex-guarded state: parameter blocks A and B, a real-time clock,
 * firmware, an event queue and a ping engine. In real time, the clock is the SimClock measured
 * from construction. In fast mode, a virtual time moves one ping interval whenever a ping is
 * forced. Most entry points lock, call Advance to catch up on pings that fell due, and then read
 * or change the blocks. Block changes go through AfterUpdate, which applies date, event-mark, slew
 * and schedule side effects and notes refusals. A made ping stays ready until a record read takes
 * it, and a new ping over an unread one counts as lost.
 */
#include "simulator/simulated_sounder.h"

#include "common/byte_order.h"
#include "simulator/identification.h"
#include "simulator/parameter_defaults.h"
#include "simulator/ping_timing.h"
#include "simulator/status_block.h"

#include <algorithm>
#include <cstdio>

namespace velmora::sim {

namespace {

// Fits a value into a 16-bit status field: -5 gives 0 and 70000 gives 65535.
std::uint16_t Clamp16(std::int64_t v) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 0xFFFF)); }

}  // namespace

SimulatedSounder::SimulatedSounder(const SounderConfig& config, SimClock& clock, CommandLog* log)
    : m_config(config),
      m_clock(clock),
      m_log(log),
      m_clockStart(clock.NowMs()),
      m_blocks(DefaultParameterBlocks(config.traits)),
      m_rtc(config.startTimeOfDayMs, config.startDate, 0),
      m_firmware(config.firmwareVersion, config.identity.mpmPartNumber),
      m_engine(config.seed) {
    // The first ping falls due one interval after the start of simulated time.
    m_nextPingMs = static_cast<std::int64_t>(IntervalMs());
    // Puts the starting time and date into block B at once.
    RefreshClockFields();
}

// In fast mode time moves only when code adds to m_virtualMs. Otherwise it is the milliseconds
// elapsed since construction.
std::int64_t SimulatedSounder::Now() const { return m_config.fast ? m_virtualMs : m_clock.NowMs() - m_clockStart; }

double SimulatedSounder::IntervalMs() const { return PingIntervalMs(m_blocks, m_config.traits, m_config.pingRateHz); }

bool SimulatedSounder::Transmits() const {
    return HfTransmits(m_blocks, m_config.traits) || LfTransmits(m_blocks, m_config.traits);
}

void SimulatedSounder::Note(std::string_view text) {
    if (m_log) m_log->AddNote(text);
}

// Block B's clock fields are snapshots that go stale. This is called before block B is read or
// changed, so the host sees the current time and date.
void SimulatedSounder::RefreshClockFields() {
    const std::int64_t now = Now();
    const CalendarDate date = m_rtc.Date(now);
    m_blocks.Put(Field::TimeOfDay, m_rtc.TimeOfDay(now));
    m_blocks.Put(Field::Year, date.year);
    m_blocks.Put(Field::Month, date.month);
    m_blocks.Put(Field::Day, date.day);
}

// Free-running real-time catch-up only. Fast mode and sync mode return at once, because their
// pings come from status reads, triggers or strobes. The interval is floored at 1 ms so the
// division below can never divide by zero.
void SimulatedSounder::Advance() {
    if (m_config.fast || m_blocks.Get(Field::SyncModeFlag) != 0) return;
    const std::int64_t now = Now();
    const auto interval = std::max<std::int64_t>(1, static_cast<std::int64_t>(IntervalMs()));
    if (now < m_nextPingMs) return;
    // With nothing transmitting, the schedule slides forward and no ping is made.
    if (!Transmits()) {
        m_nextPingMs = now + interval;
        return;
    }
    // Pings that fell due while nobody asked passed unseen: numbered and lost.
    const std::int64_t unseen = (now - m_nextPingMs) / interval;
    // Example: with an interval of 100, due at 1000 and now 1350, unseen is 3. The pings at 1000,
    // 1100 and 1200 are counted as made and lost, the ping at 1300 is made, and the next one falls
    // due at 1400.
    if (unseen > 0) {
        // A ready ping that was never read is overtaken, so it is lost as well.
        if (m_counters.pingReady) ++m_counters.pingsLost;
        m_counters.pingReady = false;
        m_counters.pingsLost += static_cast<std::uint64_t>(unseen);
        m_counters.pingsMade += static_cast<std::uint64_t>(unseen);
        m_serial += static_cast<std::uint64_t>(unseen);
        // The record number wraps at 16 bits, for example 65534 plus 3 gives 1.
        m_counters.recordNumber = static_cast<std::uint16_t>(m_counters.recordNumber + unseen);
        m_engine.SkipPings(static_cast<std::uint64_t>(unseen), m_blocks, m_config.traits);
    }
    const std::int64_t at = m_nextPingMs + unseen * interval;
    MakePing(at);
    m_nextPingMs = at + interval;
}

// Makes one ping stamped timeMs. It bumps the serial, the ping count and the 16-bit record number,
// and it counts any still-unread ping as lost.
void SimulatedSounder::MakePing(std::int64_t timeMs) {
    if (!Transmits()) return;
    if (m_counters.pingReady) ++m_counters.pingsLost;
    ++m_serial;
    ++m_counters.pingsMade;
    m_counters.recordNumber = static_cast<std::uint16_t>(m_counters.recordNumber + 1);

    const std::uint32_t tod = m_rtc.TimeOfDay(timeMs);
    // Timed event marks are checked against this ping's time before at most one queued event is
    // taken for it.
    m_events.CheckTimed(m_blocks.Get(Field::TimedEventMarks) != 0, m_blocks.Get(Field::EventMarkInterval), timeMs,
                        tod);
    const std::optional<EventMark> event = m_events.Take();

    PingRequest request;
    request.recordNumber = m_counters.recordNumber;
    request.serial = m_serial;
    request.timeMs = timeMs;
    request.timeOfDayMs = tod;
    // Carrier data needs both the identity setting and the capability. HF and LF share this one
    // flag.
    const bool carriers = m_config.identity.carrierData && m_config.traits.Has(capability::kCarrierData);
    request.hfCarrier = carriers;
    request.lfCarrier = carriers;
    // Points into the local optional, which lives only until the function returns.
    request.event = event ? &*event : nullptr;
    request.eventNumber = static_cast<std::uint16_t>(m_blocks.Get(Field::EventNumber));
    request.pingerSlewMs = m_pingerSlewMs;
    m_lastPing = m_engine.MakePing(m_blocks, m_config.traits, request);

    // A used event advances EventNumber and flags block A as changed, so the host will read block
    // A again.
    if (event) {
        m_blocks.Put(Field::EventNumber, NextEventNumber(request.eventNumber));
        m_counters.blockAChanged = true;
    }
    // With AutoPhase on, the phase the engine chose is written back into block A whenever it
    // differs.
    if (m_blocks.Get(Field::AutoPhase) != 0 && m_lastPing.phase != m_blocks.Get(Field::Phase)) {
        m_blocks.Put(Field::Phase, m_lastPing.phase);
        m_counters.blockAChanged = true;
    }
    m_counters.pingReady = true;
    // Carrier readiness follows whether this ping produced any carrier bytes.
    m_hfCarrierReady = m_lastPing.hfCarrierLength > 0;
    m_lfCarrierReady = m_lastPing.lfCarrierLength > 0;
    m_recordExists = true;
}

void SimulatedSounder::ReadStatus(std::span<std::uint8_t> out) {
    std::lock_guard lock(m_mutex);
    Advance();
    // In fast mode a poll that finds no ready ping, outside sync mode, moves virtual time one
    // interval and makes a ping. This way each status poll can find a ping.
    if (m_config.fast && !m_counters.pingReady && m_blocks.Get(Field::SyncModeFlag) == 0 && Transmits()) {
        m_virtualMs += static_cast<std::int64_t>(IntervalMs());
        MakePing(m_virtualMs);
    }
    StatusFields s;
    s.pingReady = m_counters.pingReady;
    s.blockAChanged = m_counters.blockAChanged;
    s.blockBChanged = m_counters.blockBChanged;
    // Carriers are reported ready only while the ping itself is still ready.
    s.hfCarrierReady = m_counters.pingReady && m_hfCarrierReady;
    s.lfCarrierReady = m_counters.pingReady && m_lfCarrierReady;
    const auto& f = m_config.faults;
    // Faults can skew the announced length. A 1000-byte record with announceDelta 8 and
    // overlongBytes 20 is announced as 988.
    s.pingLength = Clamp16(static_cast<std::int64_t>(m_engine.PingRecord().size()) + f.announceDelta -
                           static_cast<std::int64_t>(f.overlongBytes));
    s.hfCarrierLength = Clamp16(static_cast<std::int64_t>(m_engine.HfCarrier().size()));
    s.lfCarrierLength = Clamp16(static_cast<std::int64_t>(m_engine.LfCarrier().size()));
    BuildStatusBlock(s, out);
}

// Gives the same figure as the status block, without advancing time or making a ping.
std::uint16_t SimulatedSounder::AnnouncedPingLength() {
    std::lock_guard lock(m_mutex);
    const auto& f = m_config.faults;
    return Clamp16(static_cast<std::int64_t>(m_engine.PingRecord().size()) + f.announceDelta -
                   static_cast<std::int64_t>(f.overlongBytes));
}

// The caller holds m_mutex. At most out.size() bytes are copied, and any bytes of out past the
// block are left untouched.
void SimulatedSounder::CopyBlock(Block block, std::span<std::uint8_t> out) {
    Advance();
    if (block == Block::B) RefreshClockFields();
    const auto bytes = m_blocks.Bytes(block);
    std::copy_n(bytes.begin(), std::min(bytes.size(), out.size()), out.begin());
}

void SimulatedSounder::ReadParameters(Block block, std::span<std::uint8_t> out) {
    std::lock_guard lock(m_mutex);
    // A host read clears that block's changed flag. PeekParameters does not.
    CopyBlock(block, out);
    (block == Block::A ? m_counters.blockAChanged : m_counters.blockBChanged) = false;
}

void SimulatedSounder::SendParameters(Block block, std::span<const std::uint8_t> in) {
    std::lock_guard lock(m_mutex);
    // A block of the wrong size is ignored entirely, with no note.
    if (in.size() != BlockSize(block)) return;
    Advance();
    // Block B's clock fields are brought up to date before the incoming block is applied over
    // them.
    if (block == Block::B) RefreshClockFields();
    const BlockUpdate update = ApplyOutgoingBlock(block, in, m_blocks, m_config.traits);
    SetClockFromBlock(block, in, update);
    // fromPanel is false, so host writes do not raise the changed flags.
    AfterUpdate(update, block, false);
}

// The clock is set only for block B, and only when its TimeOfDay is not the no-change value and
// was not refused. The set value is the stored time plus the fault offset, wrapped into one day:
// 1,000 with offset -5,000 gives 86,396,000.
void SimulatedSounder::SetClockFromBlock(Block block, std::span<const std::uint8_t> in, const BlockUpdate& update) {
    if (block != Block::B) return;
    const FieldInfo& tod = InfoOf(Field::TimeOfDay);
    if (LoadU32LE(in.data() + tod.offset) != NoChangeValue(tod.width) && !update.Refused(Field::TimeOfDay)) {
        const std::int64_t day = 86'400'000;
        const std::int64_t set = m_blocks.Get(Field::TimeOfDay) + std::int64_t{m_config.faults.clockOffsetMs};
        m_rtc.SetTimeOfDay(static_cast<std::uint32_t>(((set % day) + day) % day), Now());
    }
}

// A changed year, month or day resets the clock's date from the blocks. Any change to the sync, HF
// or LF flag restarts the ping schedule one interval from now. Refusals are noted as, for example,
// "block A: refused" or "COM3: refused", followed by the field names.
void SimulatedSounder::AfterUpdate(const BlockUpdate& update, Block block, bool fromPanel, std::string_view where) {
    const std::int64_t now = Now();
    if (update.Changed(Field::Year) || update.Changed(Field::Month) || update.Changed(Field::Day)) {
        m_rtc.SetDate({m_blocks.Get(Field::Year), m_blocks.Get(Field::Month), m_blocks.Get(Field::Day)}, now);
    }
    if (update.commands.fixMark) (void)m_events.Inject(fromPanel ? event_source::kFrontPanel : event_source::kScsi);
    // Slew steps accumulate, and each step adds kPingerSlewStepMs to the offset passed to later
    // pings.
    if (update.commands.slewSteps != 0) m_pingerSlewMs += update.commands.slewSteps * kPingerSlewStepMs;
    if (update.Changed(Field::SyncModeFlag) || update.Changed(Field::HfOnFlag) || update.Changed(Field::LfOnFlag)) {
        m_nextPingMs = now + static_cast<std::int64_t>(IntervalMs());
    }
    if (update.refused.any()) {
        std::string note = fromPanel ? std::string(where) + ": refused" : "block ";
        if (!fromPanel) note += block == Block::A ? "A: refused" : "B: refused";
        for (std::size_t f = 0; f < kFieldCount; ++f) {
            if (update.refused.test(f)) {
                note += ' ';
                note += InfoOf(static_cast<Field>(f)).name;
            }
        }
        Note(note);
    }
    // Panel and COM3 changes raise the block's changed flag so the host learns of them.
    if (fromPanel && update.changed.any()) {
        (block == Block::A ? m_counters.blockAChanged : m_counters.blockBChanged) = true;
    }
}

void SimulatedSounder::ReadIdentification(std::span<std::uint8_t> out) {
    std::lock_guard lock(m_mutex);
    ++m_counters.identificationReads;
    // With idInvalidReads at 2, the first two reads build a block marked invalid and the third is
    // valid.
    const bool valid = m_counters.identificationReads > m_config.faults.idInvalidReads;
    BuildIdentificationBlock(m_config.identity, m_config.traits, m_firmware.RunningVersion(),
                             m_firmware.RunningPartNumber(), valid, out);
}

// Record reads do not make pings: a poll reads the carriers and the record of
// the ping its status read announced.
RecordRead SimulatedSounder::ReadPingRecord(std::span<std::uint8_t> out) {
    // Before the first ping after construction or a power cycle, the default read is returned, not
    // available.
    std::lock_guard lock(m_mutex);
    RecordRead read;
    if (!m_recordExists) return read;
    const auto record = m_engine.PingRecord();
    read.available = true;
    read.length = record.size();
    read.copied = std::min(out.size(), record.size());
    std::copy_n(record.begin(), read.copied, out.begin());  // a length-0 read has no buffer at all
    // A read consumes the ready flags but is counted only when the ping was ready. Reading again
    // returns the same record and is not counted.
    if (m_counters.pingReady) ++m_counters.pingsRead;
    m_counters.pingReady = false;
    m_hfCarrierReady = m_lfCarrierReady = false;
    return read;
}

// Carrier reads leave the ready flags alone. A carrier is available only once a record exists and
// the carrier is not empty.
RecordRead SimulatedSounder::ReadCarrier(bool lf, std::span<std::uint8_t> out) {
    std::lock_guard lock(m_mutex);
    RecordRead read;
    const auto record = lf ? m_engine.LfCarrier() : m_engine.HfCarrier();
    read.available = m_recordExists && !record.empty();
    read.length = record.size();
    read.copied = std::min(out.size(), record.size());
    std::copy_n(record.begin(), read.copied, out.begin());
    return read;
}

bool SimulatedSounder::TakeCarrierReadFailure() {
    std::lock_guard lock(m_mutex);
    // Each call uses up one configured failure. Once the count reaches zero, the call returns
    // false.
    if (m_config.faults.carrierReadFailures == 0) return false;
    --m_config.faults.carrierReadFailures;
    return true;
}

void SimulatedSounder::TagStart() {
    std::lock_guard lock(m_mutex);
    m_firmware.TagStart();
    Note("tag download started");
}

void SimulatedSounder::TagLine(std::span<const std::uint8_t> chunk) {
    std::lock_guard lock(m_mutex);
    // Lines outside a download change nothing and are only noted.
    if (!m_firmware.TagLine(chunk)) Note("tag line outside a download ignored");
}

void SimulatedSounder::TagEnd() {
    std::lock_guard lock(m_mutex);
    if (!m_firmware.TagEnd()) {
        Note("tag end outside a download ignored");
        return;
    }
    const DownloadSummary& d = m_firmware.LastDownload();
    // snprintf cuts the note to 159 characters if the firmware version is long.
    char text[160];
    std::snprintf(text, sizeof text, "tag download ended: %u lines, %u bytes, firmware %s%s", d.lines, d.bytes,
                  std::string(m_firmware.RunningVersion()).c_str(),
                  d.versionFound ? "" : " (the file names no version)");
    Note(text);
}

void SimulatedSounder::ProgramPs() {
    std::lock_guard lock(m_mutex);
    m_firmware.ProgramPs();
    Note("Program PS: firmware " + std::string(m_firmware.RunningVersion()) + " programmed");
}

// Only logs. No sounder state changes.
void SimulatedSounder::ProgramTx() {
    std::lock_guard lock(m_mutex);
    Note("Program Tx: transmitter data programmed");
}

void SimulatedSounder::InitializeNvm() {
    std::lock_guard lock(m_mutex);
    // Restores both blocks, resets the engine and the slew, and marks both blocks changed.
    // Firmware, counters and the ready flags are kept.
    m_blocks = DefaultParameterBlocks(m_config.traits);
    RefreshClockFields();
    m_engine.Reset();
    m_pingerSlewMs = 0;
    m_counters.blockAChanged = true;
    m_counters.blockBChanged = true;
    m_nextPingMs = Now() + static_cast<std::int64_t>(IntervalMs());
    Note("Initialize NVM: setup restored to defaults");
}

// Outside sync mode a trigger makes a ping at once. In real time the next scheduled ping moves to
// one interval from now, and in fast mode virtual time moves one interval.
void SimulatedSounder::PingTrigger() {
    std::lock_guard lock(m_mutex);
    ++m_counters.triggers;
    Advance();
    if (m_blocks.Get(Field::SyncModeFlag) != 0 || !Transmits()) return;
    const auto interval = static_cast<std::int64_t>(IntervalMs());
    if (m_config.fast) {
        m_virtualMs += interval;
        MakePing(m_virtualMs);
    } else {
        const std::int64_t now = Now();
        MakePing(now);
        m_nextPingMs = now + interval;
    }
}

// Strobes make pings only in sync mode. Advance is not called, since it does nothing in sync mode
// anyway.
void SimulatedSounder::Strobe() {
    std::lock_guard lock(m_mutex);
    ++m_counters.strobes;
    if (m_blocks.Get(Field::SyncModeFlag) == 0 || !Transmits()) return;
    if (m_config.fast) m_virtualMs += static_cast<std::int64_t>(IntervalMs());
    MakePing(Now());
}

void SimulatedSounder::RestoreControl() {
    std::lock_guard lock(m_mutex);
    m_counters.controlRestored = true;
    Note("restore control: the front panel has control");
}

SetOutcome SimulatedSounder::SetParameter(Field field, std::uint32_t value) {
    std::lock_guard lock(m_mutex);
    Advance();
    const Block block = InfoOf(field).block;
    if (block == Block::B) RefreshClockFields();
    BlockUpdate update;
    const SetOutcome outcome = ApplyFieldValue(field, value, m_blocks, m_config.traits, update);
    // A TimeOfDay set from the panel goes into the clock as given, without the fault offset that
    // SetClockFromBlock adds.
    if (outcome == SetOutcome::Accepted && field == Field::TimeOfDay) m_rtc.SetTimeOfDay(value, Now());
    AfterUpdate(update, block, true);
    return outcome;
}

// Unlike SetParameter, this neither advances time nor refreshes block B's clock fields.
SetOutcome SimulatedSounder::SetParameterText(Field field, std::string_view text) {
    std::lock_guard lock(m_mutex);
    BlockUpdate update;
    const SetOutcome outcome = ApplyFieldText(field, text, m_blocks, update);
    AfterUpdate(update, InfoOf(field).block, true);
    return outcome;
}

// All or nothing: the block is tried on a copy, and any refusal discards every field. A block of
// the wrong size returns an empty update with no note.
BlockUpdate SimulatedSounder::ApplyLocalBlock(Block block, std::span<const std::uint8_t> in) {
    std::lock_guard lock(m_mutex);
    if (in.size() != BlockSize(block)) return {};
    Advance();
    if (block == Block::B) RefreshClockFields();
    ParameterBlocks trial = m_blocks;
    const BlockUpdate update = ApplyOutgoingBlock(block, in, trial, m_config.traits);
    if (update.refused.any()) {
        AfterUpdate(update, block, true, "COM3");  // notes the refusal; nothing changed
        return update;
    }
    m_blocks = trial;
    SetClockFromBlock(block, in, update);
    AfterUpdate(update, block, true, "COM3");
    return update;
}

void SimulatedSounder::PeekParameters(Block block, std::span<std::uint8_t> out) {
    std::lock_guard lock(m_mutex);
    CopyBlock(block, out);
}

std::string SimulatedSounder::RunningPartNumber() {
    std::lock_guard lock(m_mutex);
    return std::string(m_firmware.RunningPartNumber());
}

std::uint32_t SimulatedSounder::Parameter(Field field) {
    std::lock_guard lock(m_mutex);
    // Refreshing first keeps the time and date fields current.
    RefreshClockFields();
    return m_blocks.Get(field);
}

std::string SimulatedSounder::ParameterText(Field field) {
    std::lock_guard lock(m_mutex);
    return std::string(m_blocks.Text(field));
}

bool SimulatedSounder::InjectEvent(std::uint8_t source, std::string_view text) {
    std::lock_guard lock(m_mutex);
    Advance();
    return m_events.Inject(source, text);
}

void SimulatedSounder::PowerCycle() {
    std::lock_guard lock(m_mutex);
    // Events, engine state, ready flags, the stored record and the slew are cleared. The parameter
    // blocks and fault settings survive.
    m_firmware.PowerCycle();
    ++m_counters.powerCycles;
    m_events.Clear();
    m_engine.Reset();
    m_counters.pingReady = false;
    m_counters.controlRestored = false;
    m_hfCarrierReady = m_lfCarrierReady = false;
    m_recordExists = false;
    m_pingerSlewMs = 0;
    m_nextPingMs = Now() + static_cast<std::int64_t>(IntervalMs());
    Note("power cycle: firmware " + std::string(m_firmware.RunningVersion()) + " running");
}

FaultSettings SimulatedSounder::Faults() {
    std::lock_guard lock(m_mutex);
    return m_config.faults;
}

void SimulatedSounder::SetFaults(const FaultSettings& faults) {
    std::lock_guard lock(m_mutex);
    m_config.faults = faults;
}

SounderCounters SimulatedSounder::Counters() {
    std::lock_guard lock(m_mutex);
    SounderCounters c = m_counters;
    // The copy also carries the current simulated time and the ping interval.
    c.timeMs = Now();
    c.pingIntervalMs = IntervalMs();
    return c;
}

PingOutput SimulatedSounder::LastPing() {
    std::lock_guard lock(m_mutex);
    return m_lastPing;
}

std::string SimulatedSounder::RunningVersion() {
    std::lock_guard lock(m_mutex);
    return std::string(m_firmware.RunningVersion());
}

}  // namespace velmora::sim
