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

namespace {
// One allocation through the global operator new, as the job's code makes
// them; kept in a volatile so that it cannot be left out.
void allocateOnce() {
    void* volatile memory = ::operator new(sizeof(int));
    ::operator delete(memory);
}
}  // namespace

CounterProof proveAllocationCounter() {
    CounterProof proof;
    const bool wasCounting = counting;
    setAllocationCounting(true);
    const std::size_t before = allocations;
    allocateOnce();
    proof.ownCounted = allocations - before;
    {
        const HostAllocations host;
        allocateOnce();
    }
    proof.hostCounted = allocations - before - proof.ownCounted;
    setAllocationCounting(wasCounting);
    return proof;
}

// The array and nothrow forms forward to this one in the standard library.
void* operator new(std::size_t size) {
    if (counting && hostDepth == 0) ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
