/*
 * Keeps a bounded record of the SCSI commands sent to simulated targets and of free-text notes.
 * Each entry gets a sequence number, and its formatted line goes to an optional sink. Commands are
 * dropped unless command logging is on, while notes are always kept. The flag, sink, sequence and
 * entries are all read and written under one mutex.
 */
#include "simulator/command_log.h"

#include <algorithm>
#include <cstdio>

namespace velmora::sim {

namespace {

// Opcodes of the two commands whose third CDB byte names a block type.
constexpr std::uint8_t kReceiveVmr = 0x09;
constexpr std::uint8_t kSendVmr = 0x0B;

std::string_view OpcodeName(std::uint8_t opcode) {
    switch (opcode) {
    case 0x00: return "Test Unit Ready";
    case 0x03: return "Request Sense";
    case 0x12: return "Inquiry";
    case kReceiveVmr: return "ReceiveVMR";
    case kSendVmr: return "SendVMR";
    default: return "unknown command";
    }
}

}  // namespace

int CommandLogEntry::BlockType() const {
    // Gives -1 for notes, for CDBs shorter than three bytes and for other opcodes; otherwise
    // cdb[2], so CDB 0b 00 0a gives type 10, "parameters A".
    if (!isCommand || cdbLength < 3 || (cdb[0] != kReceiveVmr && cdb[0] != kSendVmr)) return -1;
    return cdb[2];
}

std::string_view BlockTypeName(int type) {
    switch (type) {
    case 1: return "ping record";
    case 2: return "status";
    case 3: return "program Tx";
    case 4: return "tag line";
    case 5: return "tag start";
    case 6: return "tag end";
    case 7: return "program PS";
    case 8: return "initialize NVM";
    case 9: return "ping trigger";
    case 10: return "parameters A";
    case 11: return "parameters B";
    case 12: return "identification";
    case 14: return "LF carrier";
    case 15: return "HF carrier";
    case 16: return "restore control";
    default: return "unknown";
    }
}

void CommandLog::SetCommandLogging(bool on) {
    std::lock_guard lock(m_mutex);
    m_commands = on;
}

bool CommandLog::CommandLogging() const {
    std::lock_guard lock(m_mutex);
    return m_commands;
}

void CommandLog::SetSink(std::function<void(std::string_view)> sink) {
    std::lock_guard lock(m_mutex);
    m_sink = std::move(sink);
}

void CommandLog::AddCommand(std::uint8_t adapter, std::uint8_t target, std::span<const std::uint8_t> cdb,
                            std::uint8_t direction, std::uint32_t dataLength, const CommandOutcome& outcome) {
    CommandLogEntry e;
    e.isCommand = true;
    e.adapter = adapter;
    e.target = target;
    // CDBs longer than the entry's array are cut to fit; the entry is built before the lock is
    // taken.
    e.cdbLength = static_cast<std::uint8_t>(std::min(cdb.size(), e.cdb.size()));
    std::copy_n(cdb.begin(), e.cdbLength, e.cdb.begin());
    e.direction = direction;
    e.dataLength = dataLength;
    e.transferred = outcome.transferred;
    e.targetStatus = outcome.targetStatus;
    e.hostStatus = outcome.hostStatus;
    e.senseKey = outcome.senseKey;
    e.asc = outcome.asc;
    std::lock_guard lock(m_mutex);
    // The flag is read under the lock, so a command is discarded here even though its entry was
    // already built.
    if (!m_commands) return;
    Push(std::move(e));
}

void CommandLog::AddNote(std::string_view note) {
    CommandLogEntry e;
    e.note = std::string(note);
    std::lock_guard lock(m_mutex);
    Push(std::move(e));
}

void CommandLog::Push(CommandLogEntry entry) {
    // Sequence numbers count every pushed entry and are not reset by Clear or by eviction.
    entry.sequence = ++m_sequence;
    // The sink runs while the mutex is held, and it also sees entries that are later evicted.
    if (m_sink) m_sink(Format(entry));
    // At kCapacity the oldest entry is evicted before the new one is added.
    if (m_entries.size() == kCapacity) m_entries.pop_front();
    m_entries.push_back(std::move(entry));
}

std::vector<CommandLogEntry> CommandLog::Entries() const {
    std::lock_guard lock(m_mutex);
    return {m_entries.begin(), m_entries.end()};
}

std::vector<std::string> CommandLog::Notes() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> notes;
    for (const auto& e : m_entries) {
        if (!e.isCommand) notes.push_back(e.note);
    }
    return notes;
}

void CommandLog::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

std::string CommandLog::Format(const CommandLogEntry& e) {
    char head[64];
    std::snprintf(head, sizeof head, "#%llu ", static_cast<unsigned long long>(e.sequence));
    std::string line = head;
    if (!e.isCommand) return line + e.note;
    char text[96];
    std::snprintf(text, sizeof text, "%u:%u CDB", e.adapter, e.target);
    line += text;
    for (std::size_t i = 0; i < e.cdbLength; ++i) {
        std::snprintf(text, sizeof text, " %02x", e.cdb[i]);
        line += text;
    }
    line += ' ';
    // An empty CDB is named as opcode 0xFF, which maps to "unknown command".
    line += OpcodeName(e.cdbLength > 0 ? e.cdb[0] : 0xFF);
    if (e.BlockType() >= 0) {
        std::snprintf(text, sizeof text, " type %d (", e.BlockType());
        line += text;
        line += BlockTypeName(e.BlockType());
        line += ')';
    }
    std::snprintf(text, sizeof text, " len %u -> %u, status %02x host %02x", e.dataLength, e.transferred,
                  e.targetStatus, e.hostStatus);
    line += text;
    // Sense data is shown only for target status 02, CHECK CONDITION.
    if (e.targetStatus == 0x02) {
        std::snprintf(text, sizeof text, " sense %x/%02x", e.senseKey, e.asc);
        line += text;
    }
    return line;
}

}  // namespace velmora::sim
