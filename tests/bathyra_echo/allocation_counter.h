#pragma once
// Counts every heap allocation of the process (malloc, calloc, realloc and
// operator new, Qt's included), for the checks that a ping allocates nothing.
// Link allocation_counter.cpp into a test or benchmark program of its own:
// it replaces the allocator's entry points for the whole program.

namespace velmora::test {

// Starts counting; false when this build cannot count.
bool StartCountingAllocations();
long AllocationCount();

}  // namespace velmora::test
