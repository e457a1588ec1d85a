// Reading pings allocates nothing per ping: the reader's buffers are made once.
// This program counts every call of the global operator new, so it runs on its
// own and the count is the only state it keeps.

#include "common/vmb_dataset.h"
#include "support/vmb_line_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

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

namespace velmora {
namespace {

class IgnoreMessages final : public MessageReporter {
public:
    void ReportMessage(std::string_view) override {}
};

long AllocationsWhileReading(VmbDataSetReader& reader, int first, int count, int* delivered) {
    int n = 0;
    const VmbPingVisitor visit = [&n](const VmbPing& ping) { n += ping.ok() ? 1 : 0; };
    const long before = g_allocations.load();
    EXPECT_TRUE(reader.ReadPingRange(first, count, visit));
    const long after = g_allocations.load();
    *delivered = n;
    return after - before;
}

TEST(VmbReadingAllocation, DoesNotGrowWithThePingsRead) {
    for (const bool coded : {false, true}) {
        test::TempDir dir;
        test::LineWriter line(dir);
        CHuffman compressor(1);
        if (coded) line.CodeWith(&compressor);
        line.AddFile();
        for (std::uint16_t r = 0; r < 300; ++r) {
            line.AddPing(test::LinePing(r, ChannelLayout::Both, r % 7 == 0 ? 2 : 0, r, "x"));
        }
        line.Write();
        IgnoreMessages messages;
        VmbDataSetReader reader(messages);
        ASSERT_TRUE(reader.OpenDataSet(dir.file("001_1432.vmb")) && reader.ScanDataSet());
        ASSERT_EQ(reader.Huffman(), coded);

        int few = 0;
        int many = 0;
        const long forFew = AllocationsWhileReading(reader, 0, 5, &few);
        const long forMany = AllocationsWhileReading(reader, 0, 300, &many);
        EXPECT_EQ(few, 5);
        EXPECT_EQ(many, 300);
        // Opening the file costs the same whatever is read from it; the pings cost nothing.
        EXPECT_EQ(forMany, forFew) << (coded ? "Huffman" : "plain");
    }
}

}  // namespace
}  // namespace velmora
