#pragma once
// The 32-bit handles that stand in for pointers in ASPI request blocks. Each
// names a registered buffer (a data buffer or a request block, with its
// length) or a registered completion event. A handle carries its slot and a
// generation count, so a stale, forged or wrong-kind handle finds nothing.
// Not thread-safe: the owning AspiManager locks around every call.

#include "platform/scsi/completion_event.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace velmora {

class AspiHandleRegistry {
public:
    static constexpr std::size_t kCapacity = 64;

    // 0 when the registry is full or the memory is empty.
    std::uint32_t AddBuffer(std::span<std::uint8_t> memory);
    // 0 when the registry is full or the event is null.
    std::uint32_t AddEvent(std::shared_ptr<CompletionEvent> event);
    // False when the handle names nothing.
    bool Remove(std::uint32_t handle);

    // The registered memory, or an empty span when the handle is no live buffer handle.
    std::span<std::uint8_t> Buffer(std::uint32_t handle) const;
    // The registered event, or null when the handle is no live event handle.
    CompletionEvent* Event(std::uint32_t handle) const;
    // The registered event, shared, or null (to keep it alive past Remove).
    std::shared_ptr<CompletionEvent> SharedEvent(std::uint32_t handle) const;
    // Every registered event.
    std::vector<std::shared_ptr<CompletionEvent>> Events() const;
    // Handle of a buffer registered to start at `data` and to hold at least
    // `size` bytes; 0 when there is none.
    std::uint32_t BufferHandleAt(const std::uint8_t* data, std::size_t size) const;

private:
    enum class Kind : std::uint8_t { Free, Buffer, Event };
    struct Slot {
        Kind kind = Kind::Free;
        std::uint32_t generation = 0;
        std::span<std::uint8_t> memory;
        std::shared_ptr<CompletionEvent> event;
    };

    std::uint32_t Add(Slot slot);
    const Slot* Find(std::uint32_t handle, Kind kind) const;
    static std::uint32_t HandleOf(std::size_t index, std::uint32_t generation);

    std::array<Slot, kCapacity> m_slots;
};

}  // namespace velmora
