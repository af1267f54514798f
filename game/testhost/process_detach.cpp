/*
 * Calls the plug-in's entry point directly with DLL_PROCESS_DETACH and compares the process before
 * and after: writable section bytes, commands, exceptions and heap use. The loader takes no part
 * in the call, so the module stays mapped and its sections can be read again. The order of the
 * snapshots matters: the ones that allocate vectors are taken outside the pair of heap totals, or
 * they would be counted as the plug-in's own doing.
 */
#include "testhost/process_detach.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "testhost/checks.h"
#include "testhost/exception_watch.h"
#include "testhost/host_calls.h"

namespace {

struct HeapTotals {
    std::uint32_t busyBlocks = 0;
    std::uint64_t busyBytes = 0;
    bool operator==(const HeapTotals&) const = default;
};

// Every block in use on every heap of the process. Allocates nothing.
HeapTotals heapTotals() {
    HANDLE heaps[64];
    const DWORD count = GetProcessHeaps(64, heaps);
    HeapTotals totals;
    for (DWORD i = 0; i < count && i < 64; ++i) {
        // The lock keeps other threads from changing the heap during the walk. A heap that cannot
        // be locked is left out of the totals.
        if (!HeapLock(heaps[i])) continue;
        // HeapWalk starts at the first block when lpData is null, which the zeroed entry provides,
        // and then goes on from the entry it filled last.
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
                ++totals.busyBlocks;
                totals.busyBytes += entry.cbData;
            }
        }
        HeapUnlock(heaps[i]);
    }
    return totals;
}

struct Span {
    std::uintptr_t begin;
    std::uint32_t size;
};

std::vector<Span> writableSections(HMODULE module) {
    const auto base = reinterpret_cast<std::uintptr_t>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    std::vector<Span> spans;
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if ((section->Characteristics & IMAGE_SCN_MEM_WRITE) != 0) {
            // VirtualAddress is relative to the image base. VirtualSize is the size in memory, so
            // zero-initialised data that takes no room in the file is covered too.
            spans.push_back({base + section->VirtualAddress, section->Misc.VirtualSize});
        }
    }
    return spans;
}

// Joins the live bytes in span order, so two calls with the same spans give equal lengths and can
// be compared index by index.
std::vector<std::uint8_t> bytesOf(const std::vector<Span>& spans) {
    std::vector<std::uint8_t> bytes;
    for (const Span& span : spans) {
        const auto* at = reinterpret_cast<const std::uint8_t*>(span.begin);
        bytes.insert(bytes.end(), at, at + span.size);
    }
    return bytes;
}

using EntryPoint = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

EntryPoint entryPointOf(HMODULE module) {
    const auto base = reinterpret_cast<std::uintptr_t>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    return reinterpret_cast<EntryPoint>(base + nt->OptionalHeader.AddressOfEntryPoint);
}

// A non-null reserved pointer: the process is ending, not FreeLibrary.
LPVOID const kProcessEnding = reinterpret_cast<LPVOID>(1);

}  // namespace

void checkProcessDetach(Checks& checks, HMODULE plugin) {
    const std::vector<Span> spans = writableSections(plugin);
    const std::vector<std::uint8_t> before = bytesOf(spans);
    const std::uint32_t lookups = observed.lookups;
    const std::uint32_t exceptions = exceptionsSeen();

    const HeapTotals heapsBefore = heapTotals();
    // heapsBefore is a plain struct on the stack, so keeping it does not disturb the heaps being
    // measured.
    const BOOL result = entryPointOf(plugin)(plugin, DLL_PROCESS_DETACH, kProcessEnding);
    const HeapTotals heapsAfter = heapTotals();

    const std::vector<std::uint8_t> after = bytesOf(spans);
    std::string changed;
    // Stops at the first difference, with an empty string standing for none. The index runs
    // through the joined sections: if the first has 512 bytes, byte 520 is offset 8 of the second.
    for (std::size_t i = 0; i < before.size() && changed.empty(); ++i) {
        if (before[i] != after[i]) changed = fmt::format("byte {} of the writable sections", i);
    }
    expect(checks, "process detach returns TRUE", result == TRUE);
    // The test for empty spans keeps this from passing when there was nothing to compare.
    expect(checks, "process detach changes no byte of the plug-in's writable sections",
           !spans.empty() && changed.empty(), changed);
    expect(checks, "process detach issues no command", observed.lookups == lookups,
           fmt::format("{} commands", observed.lookups - lookups));
    expect(checks, "process detach allocates and frees nothing", heapsAfter == heapsBefore,
           fmt::format("busy blocks {} -> {}, bytes {} -> {}", heapsBefore.busyBlocks, heapsAfter.busyBlocks,
                       heapsBefore.busyBytes, heapsAfter.busyBytes));
    expect(checks, "process detach raises no exception", exceptionsSeen() == exceptions);
}
