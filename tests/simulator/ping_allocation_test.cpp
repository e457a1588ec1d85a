// Making pings allocates nothing: the engine's buffers are made with it. This
// program counts every call of the global operator new, so it runs on its own
// and the count is the only state it keeps.

#include "simulator/block_layout.h"
#include "simulator/parameter_defaults.h"
#include "simulator/ping_engine.h"
#include "simulator/simulated_sounder.h"
#include "simulator/sounder_target.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// The replacements below pair malloc with free themselves; the compiler cannot
// see that they replace the library's operators and warns about the pairing.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace velmora::sim {
namespace {

constexpr SounderTraits kTraits{SounderModel::HfAndLf, 0x4074, 0x0001};

// Every window size, the window moving with the bottom, both carriers, and
// settings that change what the echo and carrier synthesis work out.
TEST(PingAllocation, MakingPingsAllocatesNothing) {
    ParameterBlocks blocks = DefaultParameterBlocks(kTraits);
    PingEngine engine(1);
    PingRequest request;
    request.hfCarrier = request.lfCarrier = true;
    const long before = g_allocations.load();
    for (std::uint32_t range = 0; range < 9; ++range) {
        blocks.Put(Field::Range, range);
        for (std::uint32_t tvg = 0; tvg < 4; ++tvg) {
            blocks.Put(Field::TVG, tvg);
            blocks.Put(Field::SoundSpeed, 1450 + 50 * tvg);
            for (int i = 0; i < 10; ++i) {
                ++request.serial;
                request.recordNumber = static_cast<std::uint16_t>(request.serial);
                request.timeMs += 30'000;
                const PingOutput out = engine.MakePing(blocks, kTraits, request);
                ASSERT_GT(out.hfCarrierLength, 0u);
                ASSERT_GT(out.lfCarrierLength, 0u);
            }
        }
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
}

// The PC's poll through the SCSI target in fast mode: status, both carriers,
// the ping record.
TEST(PingAllocation, PollingThroughTheTargetAllocatesNothing) {
    SounderConfig config;
    config.fast = true;
    ManualSimClock clock;
    SimulatedSounder sounder(config, clock);
    SounderScsiTarget target(sounder);
    std::vector<std::uint8_t> buffer(65536);
    const auto read = [&](std::uint8_t type, std::uint16_t length) {
        const std::array<std::uint8_t, 6> cdb{0x09, 0, type, static_cast<std::uint8_t>(length >> 8),
                                             static_cast<std::uint8_t>(length), 0};
        ScsiCommand c;
        c.cdb = cdb;
        c.direction = ScsiDirection::In;
        c.data = std::span(buffer).first(length);
        return target.Execute(c, {}).transferred;
    };
    const long before = g_allocations.load();
    std::size_t bytes = 0;
    for (int i = 0; i < 50; ++i) {
        read(2, kStatusBlockSize);
        const auto length = [&](std::size_t at) { return static_cast<std::uint16_t>(buffer[at] | buffer[at + 1] << 8); };
        const std::uint16_t ping = length(4);
        const std::uint16_t lf = length(6);
        const std::uint16_t hf = length(8);
        bytes += read(14, lf) + read(15, hf) + read(1, ping);
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(bytes, 50u * 3000u);
}

}  // namespace
}  // namespace velmora::sim
