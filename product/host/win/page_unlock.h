#pragma once
// Host code pages made writable for a patch and given their earlier
// protection back afterwards, so that no host page ends up more permissive
// than it was. Each page is unlocked once however many patches it holds.
#include <windows.h>

#include <cstdint>

inline constexpr std::uintptr_t kPageSize = 0x1000;

inline std::uintptr_t pageOf(std::uintptr_t address) { return address & ~(kPageSize - 1); }

struct UnlockedPage {
    std::uintptr_t page;
    DWORD previous;  // its protection before
};

template <int Capacity>
struct UnlockedPages {
    UnlockedPage pages[Capacity];
    int count = 0;
};

// Makes `page` writable (and executable, as code it holds may run meanwhile)
// unless it already is in `unlocked`; false when the system refuses or
// `unlocked` is full.
template <int Capacity>
bool unlockPage(UnlockedPages<Capacity>& unlocked, std::uintptr_t page) {
    for (int i = 0; i < unlocked.count; ++i) {
        if (unlocked.pages[i].page == page) return true;
    }
    if (unlocked.count == Capacity) return false;
    DWORD previous = 0;
    if (!VirtualProtect(reinterpret_cast<void*>(page), kPageSize, PAGE_EXECUTE_READWRITE, &previous)) return false;
    unlocked.pages[unlocked.count++] = {page, previous};
    return true;
}

// Gives every page in `unlocked` its earlier protection back.
template <int Capacity>
void relockPages(const UnlockedPages<Capacity>& unlocked) {
    for (int i = 0; i < unlocked.count; ++i) {
        DWORD unused = 0;
        VirtualProtect(reinterpret_cast<void*>(unlocked.pages[i].page), kPageSize, unlocked.pages[i].previous, &unused);
    }
}
