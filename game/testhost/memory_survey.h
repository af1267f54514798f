#pragma once
// What the process's memory allows: page protections of the host region and
// every committed region that is both writable and executable.
#include <windows.h>

#include <cstdint>
#include <vector>

struct MemoryRegion {
    std::uintptr_t base;
    std::uintptr_t size;
    DWORD protect;
};

// The protection of each page of [begin, end).
std::vector<DWORD> pageProtections(std::uintptr_t begin, std::uintptr_t end);

// True when `after` allows nothing that `before` did not (read, write,
// execute, copy-on-write counting as write).
bool noMorePermissive(DWORD before, DWORD after);

// Every committed region of the address space that can be written and
// executed.
std::vector<MemoryRegion> writableCodeRegions();

// The loaded image of a module: [base, base + SizeOfImage).
void moduleRange(HMODULE module, std::uintptr_t& begin, std::uintptr_t& end);
