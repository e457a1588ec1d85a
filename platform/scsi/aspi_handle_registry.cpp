/*
 * Hands out handles for up to 64 registered buffers or events in fixed slots. A handle packs the
 * slot index plus one with the slot's generation. Remove frees the slot and bumps its generation,
 * so a handle kept after Remove, or one of the wrong kind, fails every lookup through Find.
 */
#include "platform/scsi/aspi_handle_registry.h"

#include <utility>

namespace velmora {

namespace {
// Low 8 bits: slot index + 1 (so no handle is 0); high 24 bits: generation.
constexpr std::uint32_t kGenerationMask = 0x00FFFFFF;
}  // namespace

std::uint32_t AspiHandleRegistry::HandleOf(std::size_t index, std::uint32_t generation) {
    // Slot 2 at generation 5 gives (5 << 8) | 3 = 1283; the +1 keeps slot 0 from yielding handle
    // 0.
    return (generation << 8) | static_cast<std::uint32_t>(index + 1);
}

std::uint32_t AspiHandleRegistry::Add(Slot slot) {
    // Takes the lowest free slot, keeping its generation so handles issued earlier for it stay
    // stale.
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].kind != Kind::Free) continue;
        slot.generation = m_slots[i].generation;
        m_slots[i] = std::move(slot);
        return HandleOf(i, m_slots[i].generation);
    }
    // With all 64 slots in use the answer is 0, which no live handle equals.
    return 0;
}

std::uint32_t AspiHandleRegistry::AddBuffer(std::span<std::uint8_t> memory) {
    if (memory.empty()) return 0;
    return Add(Slot{Kind::Buffer, 0, memory, nullptr});
}

std::uint32_t AspiHandleRegistry::AddEvent(std::shared_ptr<CompletionEvent> event) {
    if (!event) return 0;
    return Add(Slot{Kind::Event, 0, {}, std::move(event)});
}

bool AspiHandleRegistry::Remove(std::uint32_t handle) {
    // Handle 0 underflows the index to the largest size_t and fails the range check.
    const std::size_t index = (handle & 0xFF) - 1;
    if (index >= m_slots.size()) return false;
    Slot& slot = m_slots[index];
    if (slot.kind == Kind::Free || slot.generation != (handle >> 8)) return false;
    // The generation wraps to 0 after 0xFFFFFF, staying within the 24 bits HandleOf shifts up.
    slot = Slot{Kind::Free, (slot.generation + 1) & kGenerationMask, {}, nullptr};
    return true;
}

const AspiHandleRegistry::Slot* AspiHandleRegistry::Find(std::uint32_t handle, Kind kind) const {
    const std::size_t index = (handle & 0xFF) - 1;
    if (index >= m_slots.size()) return nullptr;
    const Slot& slot = m_slots[index];
    if (slot.kind != kind || slot.generation != (handle >> 8)) return nullptr;
    return &slot;
}

std::span<std::uint8_t> AspiHandleRegistry::Buffer(std::uint32_t handle) const {
    const Slot* slot = Find(handle, Kind::Buffer);
    return slot ? slot->memory : std::span<std::uint8_t>{};
}

CompletionEvent* AspiHandleRegistry::Event(std::uint32_t handle) const {
    const Slot* slot = Find(handle, Kind::Event);
    return slot ? slot->event.get() : nullptr;
}

std::shared_ptr<CompletionEvent> AspiHandleRegistry::SharedEvent(std::uint32_t handle) const {
    const Slot* slot = Find(handle, Kind::Event);
    return slot ? slot->event : nullptr;
}

std::vector<std::shared_ptr<CompletionEvent>> AspiHandleRegistry::Events() const {
    std::vector<std::shared_ptr<CompletionEvent>> events;
    for (const Slot& slot : m_slots) {
        if (slot.kind == Kind::Event) events.push_back(slot.event);
    }
    return events;
}

std::uint32_t AspiHandleRegistry::BufferHandleAt(const std::uint8_t* data, std::size_t size) const {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& slot = m_slots[i];
        // Takes the first buffer starting exactly at data; one registered shorter than size is
        // passed over.
        if (slot.kind == Kind::Buffer && slot.memory.data() == data && slot.memory.size() >= size) {
            return HandleOf(i, slot.generation);
        }
    }
    return 0;
}

}  // namespace velmora
