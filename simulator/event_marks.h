#pragma once
// Event marks waiting for the next ping: the fix-mark command (source 6),
// time-base marks (source 4) every EventMarkInterval seconds on the clock's
// grid while TimedEventMarks is on, and marks from outside: the front panel (1),
// the serial ports (2 and 5, with an annotation text) and the remote
// connector (3). Each ping carries at most one mark, the oldest waiting.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora::sim {

namespace event_source {
inline constexpr std::uint8_t kFrontPanel = 1;
inline constexpr std::uint8_t kSerialInternal = 2;
inline constexpr std::uint8_t kRemoteConnector = 3;
inline constexpr std::uint8_t kTimebase = 4;
inline constexpr std::uint8_t kSerialExternal = 5;
inline constexpr std::uint8_t kScsi = 6;
}  // namespace event_source

// Longest annotation text the serial ports pass on; longer texts are cut.
inline constexpr std::size_t kMaxEventText = 80;

struct EventMark {
    std::uint8_t source = 0;
    std::array<char, kMaxEventText> text{};
    std::uint8_t textLength = 0;

    std::string_view Text() const { return {text.data(), textLength}; }
};

// Only sources 2 and 5 carry a text.
inline bool SourceCarriesText(std::uint8_t source) { return source == 2 || source == 5; }

class EventMarks {
public:
    static constexpr std::size_t kCapacity = 16;

    // Queues a mark of source 1..6; false (and counted as dropped) when the
    // source is out of range or the queue is full.
    bool Inject(std::uint8_t source, std::string_view text = {});

    // Time-base marks: call at every ping with the sounder's time and time of
    // day; queues a source-4 mark when a multiple of the interval was passed.
    void CheckTimed(bool enabled, std::uint32_t intervalSeconds, std::int64_t nowMs, std::uint32_t timeOfDayMs);

    // The oldest waiting mark, removed from the queue.
    std::optional<EventMark> Take();

    std::size_t Waiting() const { return m_count; }
    std::uint64_t Dropped() const { return m_dropped; }
    void Clear();

private:
    std::array<EventMark, kCapacity> m_queue{};
    std::size_t m_head = 0;
    std::size_t m_count = 0;
    std::uint64_t m_dropped = 0;
    std::optional<std::int64_t> m_nextTimedMs;
    std::uint32_t m_timedInterval = 0;
};

// The next event number after `number`: 1..65534, wrapping to 1.
inline std::uint16_t NextEventNumber(std::uint16_t number) {
    return number >= 65534 ? 1 : static_cast<std::uint16_t>(number + 1);
}

}  // namespace velmora::sim
