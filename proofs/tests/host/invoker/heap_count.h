#pragma once
// The test program replaces the global operator new to count heap
// allocations, so a test can show that a call allocates nothing.
#include <cstddef>

std::size_t heapAllocationCount();
