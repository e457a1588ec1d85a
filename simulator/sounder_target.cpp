/*
 * Serves the sounder's two vendor commands, ReceiveVMR and SendVMR, for StandardScsiDevice, and
 * rejects any other opcode that reaches ExecuteOther. ExecuteOther checks the CDB and applies the
 * configured command delay. It then passes the block type in byte 2 and its length to Receive or
 * Send. Fixed-size blocks must be asked for at exactly their size. Ping and carrier records go
 * through ReceiveRecord, which also plays the overlong and carrier-failure faults. Each accepted
 * block becomes one call on the SimulatedSounder, whose lock guards its state.
 */
#include "simulator/sounder_target.h"

#include "simulator/block_layout.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace velmora::sim {

namespace {

// The answer to any malformed CDB or unknown block type: illegal request, invalid field in CDB.
ScsiResult InvalidField() { return ScsiCheckCondition(scsi_sense::kIllegalRequest, scsi_sense::kAscInvalidFieldInCdb); }

// A data-in transfer needs direction In (or none when nothing is to move).
bool DirectionFits(const ScsiCommand& command, ScsiDirection wanted, std::uint32_t length) {
    return command.direction == wanted || (length == 0 && command.direction == ScsiDirection::None);
}

}  // namespace

// Sleeps in steps of at most 10 ms, so a stop request ends the wait within about that time;
// returns false when stopped.
bool SleepUnlessStopped(std::uint32_t ms, std::stop_token stop) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (stop.stop_requested()) return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(10), end - std::chrono::steady_clock::now()));
    }
    return !stop.stop_requested();
}

SounderScsiTarget::SounderScsiTarget(SimulatedSounder& sounder)
    : StandardScsiDevice(kScsiDeviceTypeProcessor, kSounderVendor, kSounderProduct), m_sounder(sounder) {}

ScsiResult SounderScsiTarget::ExecuteOther(const ScsiCommand& command, std::stop_token stop) {
    const std::uint8_t opcode = command.cdb[0];
    if (opcode != scsi_op::kReceiveVmr && opcode != scsi_op::kSendVmr) {
        return Check(scsi_sense::kIllegalRequest, scsi_sense::kAscInvalidOpcode);
    }
    if (command.cdb[1] != 0) return InvalidField();
    // Read on every command, so a delay changed through the control channel applies from the next
    // command on.
    const std::uint32_t delay = m_sounder.Faults().commandDelayMs;
    // A stop during the delay returns an empty result before the sounder is touched.
    if (delay > 0 && !SleepUnlessStopped(delay, stop)) return ScsiResult{};  // discarded by the caller
    const std::uint8_t type = command.cdb[2];
    if (opcode == scsi_op::kReceiveVmr) {
        // The allocation length is big-endian in bytes 3 and 4, so 0x01 and 0x2C give 300.
        const std::uint32_t length = static_cast<std::uint32_t>(command.cdb[3]) << 8 | command.cdb[4];
        return Receive(command, type, length);
    }
    // SendVMR carries its length in byte 4 alone.
    if (command.cdb[3] != 0) return InvalidField();
    // With byte 3 required to be zero, a SendVMR carries at most 255 bytes.
    return Send(command, type, command.cdb[4]);
}

ScsiResult SounderScsiTarget::Receive(const ScsiCommand& command, std::uint8_t type, std::uint32_t length) {
    if (!DirectionFits(command, ScsiDirection::In, length)) return InvalidField();
    std::size_t fixed = 0;
    switch (static_cast<BlockType>(type)) {
    case BlockType::Status: fixed = kStatusBlockSize; break;
    case BlockType::ParmsA: fixed = kBlockASize; break;
    case BlockType::ParmsB: fixed = kBlockBSize; break;
    case BlockType::Identification: fixed = kIdentificationSize; break;
    case BlockType::PingRecord:
    case BlockType::LfCarrier:
    case BlockType::HfCarrier: return ReceiveRecord(command, type, length);
    default: return InvalidField();
    }
    // A fixed block asked for at any other length is refused before the sounder is read, so the
    // changed flags that the PC's reads clear stay as they were.
    if (length != fixed) return InvalidField();
    // Sized for block A, so every fixed size above must not exceed kBlockASize.
    std::array<std::uint8_t, kBlockASize> block{};
    const std::span<std::uint8_t> out(block.data(), fixed);
    switch (static_cast<BlockType>(type)) {
    case BlockType::Status: m_sounder.ReadStatus(out); break;
    case BlockType::ParmsA: m_sounder.ReadParameters(Block::A, out); break;
    case BlockType::ParmsB: m_sounder.ReadParameters(Block::B, out); break;
    // Identification is the only fixed type this default can still receive.
    default: m_sounder.ReadIdentification(out); break;
    }
    ScsiResult r;
    r.transferred = CopyIn(command, out, fixed);
    return r;
}

ScsiResult SounderScsiTarget::ReceiveRecord(const ScsiCommand& command, std::uint8_t type, std::uint32_t length) {
    const std::size_t room = std::min<std::size_t>(length, command.data.size());
    // Copies no more than both the allocation length and the host buffer allow, and nothing when
    // the command is not a data-in transfer.
    const std::span<std::uint8_t> out = command.data.first(command.direction == ScsiDirection::In ? room : 0);
    ScsiResult r;
    if (static_cast<BlockType>(type) == BlockType::PingRecord) {
        const RecordRead read = m_sounder.ReadPingRecord(out);
        if (!read.available) {
            return Check(scsi_sense::kNotReady, scsi_sense::kAscLogicalUnitNotReady);
        }
        r.transferred = static_cast<std::uint32_t>(read.copied);
        // With the overlong fault set, a record longer than the allocation length ends in a
        // hardware error with data-overrun host status, while still reporting the bytes copied.
        if (m_sounder.Faults().overlongBytes > 0 && read.length > length) {
            // The sounder pushes the whole record: more than was asked for.
            r = Check(scsi_sense::kHardwareError, scsi_sense::kAscOutputFifoOverflow);
            r.hostStatus = kHostStatusDataOverrun;
            r.transferred = static_cast<std::uint32_t>(read.copied);
        }
        return r;
    }
    const bool lf = static_cast<BlockType>(type) == BlockType::LfCarrier;
    const auto& traits = m_sounder.Traits();
    const bool fitted = lf ? traits.LfFitted() : traits.HfFitted();
    // A carrier read is refused unless the channel is fitted, the capability word has the
    // carrier-data bit, and the identity offers carrier data.
    if (!fitted || !traits.Has(capability::kCarrierData) || !m_sounder.Config().identity.carrierData) {
        return InvalidField();
    }
    const RecordRead read = m_sounder.ReadCarrier(lf, out);
    r.transferred = static_cast<std::uint32_t>(read.copied);
    // A failing read ends in a hardware error and reports half the bytes copied, so 1000 copied
    // gives 500.
    if (m_sounder.TakeCarrierReadFailure()) {
        r = Check(scsi_sense::kHardwareError, scsi_sense::kAscOutputFifoOverflow);
        r.transferred = static_cast<std::uint32_t>(read.copied / 2);
    }
    return r;
}

ScsiResult SounderScsiTarget::Send(const ScsiCommand& command, std::uint8_t type, std::uint32_t length) {
    if (!DirectionFits(command, ScsiDirection::Out, length)) return InvalidField();
    // Less data than the CDB announces is a parameter list length error rather than an invalid
    // field.
    if (command.data.size() < length) {
        return Check(scsi_sense::kIllegalRequest, scsi_sense::kAscParameterListLength);
    }
    const std::span<const std::uint8_t> in = command.data.first(length);
    const auto needs = [length](std::uint32_t wanted) { return length == wanted; };
    switch (static_cast<BlockType>(type)) {
    case BlockType::ParmsA:
        if (!needs(kBlockASize)) return InvalidField();
        m_sounder.SendParameters(Block::A, in);
        break;
    case BlockType::ParmsB:
        if (!needs(kBlockBSize)) return InvalidField();
        m_sounder.SendParameters(Block::B, in);
        break;
    // A tag line takes any length from 0 to 255.
    case BlockType::TagLine: m_sounder.TagLine(in); break;
    case BlockType::ProgramTx:
    case BlockType::TagStart:
    case BlockType::TagEnd:
    case BlockType::ProgramPs:
    case BlockType::InitializeNvm:
    case BlockType::PingTrigger:
    case BlockType::RestoreControl:
        // These types carry no data, so any length but zero is refused.
        if (!needs(0)) return InvalidField();
        switch (static_cast<BlockType>(type)) {
        case BlockType::ProgramTx: m_sounder.ProgramTx(); break;
        case BlockType::TagStart: m_sounder.TagStart(); break;
        case BlockType::TagEnd: m_sounder.TagEnd(); break;
        case BlockType::ProgramPs: m_sounder.ProgramPs(); break;
        case BlockType::InitializeNvm: m_sounder.InitializeNvm(); break;
        case BlockType::PingTrigger: m_sounder.PingTrigger(); break;
        default: m_sounder.RestoreControl(); break;
        }
        break;
    default: return InvalidField();
    }
    ScsiResult r;
    r.transferred = length;
    return r;
}

}  // namespace velmora::sim
