// The eight hooks: where each host call site is, which event its callback
// runs, and the host function the site called before it was patched.
#include "host/win/call_hooks.h"

#include <windows.h>

#include <cstring>

#include "host/win/host_address.h"

BeforeEvent frameEvent;
BeforeEvent hookEvent2;
BeforeEvent hookEvent3;
BeforeEvent hookEvent4;
AfterEvent hookEvent5;
AfterEvent hookEvent6;
BeforeEvent hookEvent7;
BeforeEvent gameStartEvent;

namespace {

constexpr std::uint8_t kCallRel32 = 0xE8;  // call with a 32-bit displacement from the next instruction
constexpr std::uintptr_t kCallLength = 5;  // opcode and displacement
constexpr std::uintptr_t kPageSize = 0x1000;

// The host's own block for the plug-in's script thread: only its address is
// used; the host may write into it while it is current.
alignas(16) std::uint8_t pluginScriptThread[256];

enum class HookKind {
    before,                  // run the event, then go on to the host function
    beforeWithScriptThread,  // the same with the plug-in's script thread made current
    after,                   // call the host function, then run the event with its object
};

struct CallSiteHook {
    HostOffsets site;
    HookKind kind;
    BeforeEvent* beforeEvent;
    AfterEvent* afterEvent;
};

constexpr int kHookCount = 8;

// In the order they are installed.
const CallSiteHook callSiteHooks[kHookCount] = {
    {{0x21601, 0x95141}, HookKind::beforeWithScriptThread, &frameEvent, nullptr},
    {{0x4ADB38, 0x770748}, HookKind::before, &hookEvent2, nullptr},
    {{0x4ADA9D, 0x7706AD}, HookKind::before, &hookEvent3, nullptr},
    {{0x46AFA8, 0x60E1C8}, HookKind::before, &hookEvent4, nullptr},
    {{0x7FE9C6, 0x652C26}, HookKind::after, nullptr, &hookEvent5},
    {{0x3C4002, 0x46A802}, HookKind::after, nullptr, &hookEvent6},
    {{0x52C4C2, 0x694232}, HookKind::before, &hookEvent7, nullptr},
    {{0x3B2E27, 0x456C27}, HookKind::before, &gameStartEvent, nullptr},
};

// Writes host code one page at a time: each page is made writable only for
// its own bytes and gets its earlier protection back right after, so no host
// page ends up more permissive than it was. A page that cannot be made
// writable stops the write there.
bool writeHostCode(std::uintptr_t address, const std::uint8_t* bytes, std::uintptr_t size) {
    std::uintptr_t done = 0;
    while (done < size) {
        const std::uintptr_t at = address + done;
        const std::uintptr_t pageEnd = (at & ~(kPageSize - 1)) + kPageSize;
        const std::uintptr_t chunk = pageEnd - at < size - done ? pageEnd - at : size - done;
        DWORD previous = 0;
        if (!VirtualProtect(reinterpret_cast<void*>(at), chunk, PAGE_EXECUTE_READWRITE, &previous)) return false;
        std::memcpy(reinterpret_cast<void*>(at), bytes + done, chunk);
        DWORD unused = 0;
        VirtualProtect(reinterpret_cast<void*>(at), chunk, previous, &unused);
        done += chunk;
    }
    FlushInstructionCache(GetCurrentProcess(), reinterpret_cast<void*>(address), size);
    return true;
}

}  // namespace

// Read by the callbacks in call_hook_stubs_win.cpp: index i belongs to hook i + 1.
extern "C" {
std::uintptr_t hookPreviousTargets[kHookCount] = {};
}

// The callbacks' entry points, one per hook, in call_hook_stubs_win.cpp.
extern "C" void hookEntry1();
extern "C" void hookEntry2();
extern "C" void hookEntry3();
extern "C" void hookEntry4();
extern "C" void hookEntry5();
extern "C" void hookEntry6();
extern "C" void hookEntry7();
extern "C" void hookEntry8();

namespace {
void (*const hookEntries[kHookCount])() = {hookEntry1, hookEntry2, hookEntry3, hookEntry4,
                                           hookEntry5, hookEntry6, hookEntry7, hookEntry8};

// Listeners run inside host frames: nothing may unwind into them.
template <class Run>
void runContained(Run run) noexcept {
    try {
        run();
    } catch (...) {
    }
}
}  // namespace

std::uintptr_t installCallHook(std::uintptr_t site, std::uintptr_t target) {
    if (site == 0) return 0;
    std::int32_t displacement = 0;
    std::memcpy(&displacement, reinterpret_cast<const void*>(site + 1), sizeof displacement);
    const std::uintptr_t previous = site + kCallLength + static_cast<std::uintptr_t>(displacement);
    std::uint8_t call[kCallLength] = {kCallRel32};
    const auto newDisplacement = static_cast<std::int32_t>(target - (site + kCallLength));
    std::memcpy(call + 1, &newDisplacement, sizeof newDisplacement);
    if (!writeHostCode(site, call, kCallLength)) return 0;
    return previous;
}

void installCallHooks() {
    for (int i = 0; i < kHookCount; ++i) {
        const std::uintptr_t site = resolveHostAddress(callSiteHooks[i].site);
        hookPreviousTargets[i] = installCallHook(site, reinterpret_cast<std::uintptr_t>(hookEntries[i]));
    }
}

// Called by a "before" callback between saving and restoring the host's
// registers.
extern "C" void runBeforeHookEvent(int index) noexcept {
    const CallSiteHook& hook = callSiteHooks[index];
    if (hook.kind != HookKind::beforeWithScriptThread) {
        runContained([&] { runEvent(*hook.beforeEvent); });
        return;
    }
    void* volatile* current = HostAddressTable::hostCurrentScriptThread;
    void* const hostThread = *current;
    *current = pluginScriptThread;
    runContained([&] { runEvent(*hook.beforeEvent); });
    *current = hostThread;
}

// Called by an "after" callback once the host function has returned.
extern "C" void runAfterHookEvent(int index, void* object) noexcept {
    runContained([&] { runEvent(*callSiteHooks[index].afterEvent, object); });
}
