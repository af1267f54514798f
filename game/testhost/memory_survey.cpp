/*
 * Walks the address space with VirtualQuery and reduces page protections to read, write and
 * execute bits, so that two protections can be compared and regions allowing all three can be
 * listed. Both walks step from region to region by base plus size and stop when a query fails, so
 * a failure shows as a shorter list and not as an error. The bounds of a loaded image come from
 * its own headers.
 */
#include "testhost/memory_survey.h"

#include "testhost/x86_code.h"

namespace {
constexpr DWORD kRead = 1;
constexpr DWORD kWrite = 2;
constexpr DWORD kExecute = 4;

DWORD accessOf(DWORD protect) {
    // The mask drops modifier bits above the low byte, such as PAGE_GUARD (0x100), so a guarded
    // read-write page still counts as readable and writable. PAGE_NOACCESS falls to the default
    // and allows nothing.
    switch (protect & 0xFF) {
    case PAGE_READONLY: return kRead;
    case PAGE_READWRITE:
    case PAGE_WRITECOPY: return kRead | kWrite;
    case PAGE_EXECUTE: return kExecute;
    case PAGE_EXECUTE_READ: return kRead | kExecute;
    case PAGE_EXECUTE_READWRITE:
    case PAGE_EXECUTE_WRITECOPY: return kRead | kWrite | kExecute;
    default: return 0;
    }
}
}  // namespace

std::vector<DWORD> pageProtections(std::uintptr_t begin, std::uintptr_t end) {
    std::vector<DWORD> pages;
    std::uintptr_t at = begin;
    while (at < end) {
        MEMORY_BASIC_INFORMATION info{};
        if (VirtualQuery(reinterpret_cast<void*>(at), &info, sizeof info) == 0) break;
        const std::uintptr_t regionEnd = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
        for (; at < regionEnd && at < end; at += kPageSize) pages.push_back(info.Protect);
    }
    return pages;
}

// Keeps the bits of after that before lacks: PAGE_READWRITE (3) to PAGE_EXECUTE_READ (5) leaves 5
// & ~3 = 4, so it is refused, although write access was given up.
bool noMorePermissive(DWORD before, DWORD after) { return (accessOf(after) & ~accessOf(before)) == 0; }

std::vector<MemoryRegion> writableCodeRegions() {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    std::vector<MemoryRegion> regions;
    auto at = reinterpret_cast<std::uintptr_t>(system.lpMinimumApplicationAddress);
    const auto end = reinterpret_cast<std::uintptr_t>(system.lpMaximumApplicationAddress);
    while (at < end) {
        MEMORY_BASIC_INFORMATION info{};
        if (VirtualQuery(reinterpret_cast<void*>(at), &info, sizeof info) == 0) break;
        if (info.State == MEM_COMMIT && accessOf(info.Protect) == (kRead | kWrite | kExecute)) {
            regions.push_back({reinterpret_cast<std::uintptr_t>(info.BaseAddress), info.RegionSize, info.Protect});
        }
        at = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
    }
    return regions;
}

void moduleRange(HMODULE module, std::uintptr_t& begin, std::uintptr_t& end) {
    begin = reinterpret_cast<std::uintptr_t>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    // e_lfanew is an offset from the image base, and the 32-bit header layout means the module
    // must be a 32-bit image.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(begin + dos->e_lfanew);
    end = begin + nt->OptionalHeader.SizeOfImage;
}
