#pragma once
// The log of what the simulated bus and sounder received: every SCSI command
// (CDB, block type, transfer, outcome) while command logging is on, and notes
// on what the sounder did (firmware, restore control, refused values) always.
// Kept in memory for tests (the most recent entries) and, when a sink is set,
// written line by line as text (stderr or a file for the program).

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::sim {

struct CommandLogEntry {
    std::uint64_t sequence = 0;
    bool isCommand = false;  // a SCSI command; otherwise a note
    std::uint8_t adapter = 0;
    std::uint8_t target = 0;
    std::array<std::uint8_t, 16> cdb{};
    std::uint8_t cdbLength = 0;
    std::uint8_t direction = 0;  // 0 none, 1 in, 2 out
    std::uint32_t dataLength = 0;
    std::uint32_t transferred = 0;
    std::uint8_t targetStatus = 0;
    std::uint8_t hostStatus = 0;
    std::uint8_t senseKey = 0;
    std::uint8_t asc = 0;
    std::string note;

    // The vendor commands' block type (CDB byte 2), or -1.
    int BlockType() const;
};

struct CommandOutcome {
    std::uint32_t transferred = 0;
    std::uint8_t targetStatus = 0;
    std::uint8_t hostStatus = 0;
    std::uint8_t senseKey = 0;
    std::uint8_t asc = 0;
};

class CommandLog {
public:
    static constexpr std::size_t kCapacity = 8192;

    void SetCommandLogging(bool on);
    bool CommandLogging() const;
    void SetSink(std::function<void(std::string_view)> sink);

    void AddCommand(std::uint8_t adapter, std::uint8_t target, std::span<const std::uint8_t> cdb,
                    std::uint8_t direction, std::uint32_t dataLength, const CommandOutcome& outcome);
    void AddNote(std::string_view note);

    std::vector<CommandLogEntry> Entries() const;
    std::vector<std::string> Notes() const;
    void Clear();

    static std::string Format(const CommandLogEntry& entry);

private:
    void Push(CommandLogEntry entry);

    mutable std::mutex m_mutex;
    bool m_commands = false;
    std::uint64_t m_sequence = 0;
    std::deque<CommandLogEntry> m_entries;
    std::function<void(std::string_view)> m_sink;
};

// "status", "ping record", ... for block types 1..16; "unknown" otherwise.
std::string_view BlockTypeName(int type);

}  // namespace velmora::sim
