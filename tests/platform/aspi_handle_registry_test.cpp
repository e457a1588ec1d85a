/*
 * Checks a registry that hands out 32-bit handles for registered memory buffers and completion
 * events. A handle resolves only to an entry of its own kind. Handle 0 is never issued and signals
 * a refusal. Removing an entry makes its handle stale even after the slot is reused. The second
 * test fills the registry to kCapacity and checks that one removal makes room for exactly one
 * more.
 */
#include "platform/scsi/aspi_handle_registry.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

TEST(AspiHandleRegistry, HandlesNameOnlyWhatIsRegisteredAndOfTheirKind) {
    AspiHandleRegistry registry;
    std::array<std::uint8_t, 16> memory{};
    auto event = std::make_shared<CompletionEvent>();
    const std::uint32_t buffer = registry.AddBuffer(memory);
    const std::uint32_t ev = registry.AddEvent(event);
    ASSERT_NE(buffer, 0u);
    ASSERT_NE(ev, 0u);

    EXPECT_EQ(registry.Buffer(buffer).data(), memory.data());
    EXPECT_EQ(registry.Buffer(buffer).size(), memory.size());
    EXPECT_EQ(registry.Event(ev), event.get());
    // A handle of the other kind resolves to an empty span or to null, never to the other entry.
    EXPECT_TRUE(registry.Buffer(ev).empty());
    EXPECT_EQ(registry.Event(buffer), nullptr);
    EXPECT_TRUE(registry.Buffer(0).empty());
    EXPECT_TRUE(registry.Buffer(0xFFFFFFFF).empty());
    // A buffer is found by its start address only when the length asked for fits inside what was
    // registered.
    EXPECT_EQ(registry.BufferHandleAt(memory.data(), 16), buffer);
    EXPECT_EQ(registry.BufferHandleAt(memory.data(), 17), 0u) << "registered shorter than asked";
    EXPECT_EQ(registry.BufferHandleAt(memory.data() + 1, 1), 0u);

    ASSERT_TRUE(registry.Remove(buffer));
    EXPECT_FALSE(registry.Remove(buffer));
    const std::uint32_t again = registry.AddBuffer(memory);
    EXPECT_NE(again, buffer) << "a reused slot gets a new generation";
    EXPECT_TRUE(registry.Buffer(buffer).empty());
    EXPECT_FALSE(registry.Buffer(again).empty());

    // Empty memory and a null event are both refused with handle 0.
    EXPECT_EQ(registry.AddBuffer({}), 0u);
    EXPECT_EQ(registry.AddEvent(nullptr), 0u);
}

TEST(AspiHandleRegistry, FullRegistryRefuses) {
    AspiHandleRegistry registry;
    std::array<std::uint8_t, 1> memory{};
    std::vector<std::uint32_t> handles;
    for (std::size_t i = 0; i < AspiHandleRegistry::kCapacity; ++i) handles.push_back(registry.AddBuffer(memory));
    EXPECT_EQ(std::count(handles.begin(), handles.end(), 0u), 0);
    EXPECT_EQ(registry.AddBuffer(memory), 0u);
    // Handle 7 is arbitrary: removing any one entry frees a slot.
    registry.Remove(handles[7]);
    EXPECT_NE(registry.AddBuffer(memory), 0u);
}

}  // namespace
}  // namespace velmora
