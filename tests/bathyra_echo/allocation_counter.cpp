#include "allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>

// Program-wide by nature: the allocator has no other place to report to.
namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer its allocator serves everything; it reports each
// allocation to the hooks installed here.
// (Declared here: the compiler does not ship the sanitizer interface headers.)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, std::size_t) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
}
void OnFree(const volatile void*) {}
}  // namespace

namespace velmora::test {
bool StartCountingAllocations() {
    if (!g_counting.exchange(true)) {
        __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    }
    return true;
}
}  // namespace velmora::test

#else
// Otherwise the program's own malloc, calloc and realloc take precedence over
// the C library's for every library of the process, and pass on to glibc's.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);

void* malloc(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    return __libc_realloc(pointer, size);
}
}

namespace velmora::test {
bool StartCountingAllocations() {
    g_counting = true;
    return true;
}
}  // namespace velmora::test
#endif

namespace velmora::test {
long AllocationCount() { return g_allocations.load(); }
}  // namespace velmora::test
