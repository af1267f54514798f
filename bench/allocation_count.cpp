/*
 * Replaces the program's global new and delete so that allocations are tallied while counting is
 * on and no HostAllocations object is alive.
 */
#include "bench/allocation_count.h"

#include <cstdlib>
#include <new>

namespace {
bool counting = false;
int hostDepth = 0;
std::size_t allocations = 0;
}  // namespace

void setAllocationCounting(bool on) { counting = on; }
std::size_t countedAllocations() { return allocations; }

HostAllocations::HostAllocations() { ++hostDepth; }
HostAllocations::~HostAllocations() { --hostDepth; }

// The array and nothrow forms forward to this one in the standard library.
void* operator new(std::size_t size) {
    if (counting && hostDepth == 0) ++allocations;
    // malloc(0) may return null, which would pass for a failure, so a size of zero asks for one
    // byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
