// second-mod.dll: another plug-in, as the replacement host needs one to show
// that ours hooks call sites another mod has chained before it. It points
// each site it is given at an entry of its own that counts the pass and
// jumps on to the function the site called before, with every register
// and the stack as the site left them:
//
//   secondModEntryN:  FF 05 ..   incl secondModPasses+4*N
//                     FF 25 ..   jmp  *secondModTargets+4*N
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "testhost/x86_code.h"

namespace {
constexpr int kEntryCount = 8;
}  // namespace

extern "C" {
std::uintptr_t secondModTargets[kEntryCount] = {};
std::uint32_t secondModPasses[kEntryCount] = {};
void secondModEntry0();
void secondModEntry1();
void secondModEntry2();
void secondModEntry3();
void secondModEntry4();
void secondModEntry5();
void secondModEntry6();
void secondModEntry7();
}

asm(R"(
    .text
_secondModEntry0: incl _secondModPasses+0
    jmp *_secondModTargets+0
_secondModEntry1: incl _secondModPasses+4
    jmp *_secondModTargets+4
_secondModEntry2: incl _secondModPasses+8
    jmp *_secondModTargets+8
_secondModEntry3: incl _secondModPasses+12
    jmp *_secondModTargets+12
_secondModEntry4: incl _secondModPasses+16
    jmp *_secondModTargets+16
_secondModEntry5: incl _secondModPasses+20
    jmp *_secondModTargets+20
_secondModEntry6: incl _secondModPasses+24
    jmp *_secondModTargets+24
_secondModEntry7: incl _secondModPasses+28
    jmp *_secondModTargets+28
)");

namespace {
void (*const entries[kEntryCount])() = {secondModEntry0, secondModEntry1, secondModEntry2, secondModEntry3,
                                        secondModEntry4, secondModEntry5, secondModEntry6, secondModEntry7};
}  // namespace

// Chains sites[0..count) (at most eight relative calls) to entries 0..count;
// false when a site cannot be written.
extern "C" __declspec(dllexport) bool chainCallSites(const std::uintptr_t* sites, int count) {
    if (count > kEntryCount) return false;
    for (int i = 0; i < count; ++i) {
        auto* code = reinterpret_cast<std::uint8_t*>(sites[i]);
        std::int32_t displacement = 0;
        std::memcpy(&displacement, code + 1, sizeof displacement);
        secondModTargets[i] = sites[i] + kCallLength + static_cast<std::uintptr_t>(displacement);
        std::uint8_t call[kCallLength] = {kCallRel32};
        const auto entry = reinterpret_cast<std::uintptr_t>(entries[i]);
        const auto chained = static_cast<std::int32_t>(entry - (sites[i] + kCallLength));
        std::memcpy(call + 1, &chained, sizeof chained);
        DWORD previous = 0;
        if (!VirtualProtect(code, kCallLength, PAGE_EXECUTE_READWRITE, &previous)) return false;
        std::memcpy(code, call, kCallLength);
        DWORD unused = 0;
        VirtualProtect(code, kCallLength, previous, &unused);
        FlushInstructionCache(GetCurrentProcess(), code, kCallLength);
    }
    return true;
}

// How many times entry `entry` has been passed.
extern "C" __declspec(dllexport) std::uint32_t chainPasses(int entry) {
    return entry >= 0 && entry < kEntryCount ? secondModPasses[entry] : 0;
}
