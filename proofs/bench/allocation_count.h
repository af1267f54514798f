#pragma once
// The bench replaces the global operator new so that it can tell how often
// the plug-in's own code allocates. Only allocations made while counting is
// on, and not by the simulated host, are counted.
#include <cstddef>

void setAllocationCounting(bool on);
std::size_t countedAllocations();

// What the counter saw of one allocation made with counting on, and of one
// made inside the host: a counter that works counts 1 and 0.
struct CounterProof {
    std::size_t ownCounted = 0;
    std::size_t hostCounted = 0;
};
CounterProof proveAllocationCounter();

// While one of these lives, the simulated host is running (a command lookup
// or a command handler): what it allocates is the host's, not the plug-in's.
class HostAllocations {
public:
    HostAllocations();
    ~HostAllocations();
    HostAllocations(const HostAllocations&) = delete;
    HostAllocations& operator=(const HostAllocations&) = delete;
};
