// The eight hooks: where each host call site is, which event its callback
// runs, and the host function the site called before it was patched.
#include "host/win/call_hooks.h"

#include <windows.h>

#include <cstring>

#include "host/win/call_site_check.h"
#include "host/win/host_address.h"
#include "host/win/listener_pass.h"
#include "host/win/page_unlock.h"

BeforeEvent frameEvent;
BeforeEvent hookEvent2;
BeforeEvent hookEvent3;
BeforeEvent hookEvent4;
AfterEvent hookEvent5;
AfterEvent hookEvent6;
BeforeEvent hookEvent7;
BeforeEvent gameStartEvent;

namespace {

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
constexpr CallSiteHook callSiteHooks[kHookCount] = {
    {{0x21601, 0x95141}, HookKind::beforeWithScriptThread, &frameEvent, nullptr},
    {{0x4ADB38, 0x770748}, HookKind::before, &hookEvent2, nullptr},
    {{0x4ADA9D, 0x7706AD}, HookKind::before, &hookEvent3, nullptr},
    {{0x46AFA8, 0x60E1C8}, HookKind::before, &hookEvent4, nullptr},
    {{0x7FE9C6, 0x652C26}, HookKind::after, nullptr, &hookEvent5},
    {{0x3C4002, 0x46A802}, HookKind::after, nullptr, &hookEvent6},
    {{0x52C4C2, 0x694232}, HookKind::before, &hookEvent7, nullptr},
    {{0x3B2E27, 0x456C27}, HookKind::before, &gameStartEvent, nullptr},
};

// A patch rewrites a site's displacement with one 4-byte store, which a
// host thread decoding that call sees whole as long as the four bytes lie in
// one cache line. An image base is a multiple of the 64 KiB allocation
// granularity, so an offset sits in its cache line where the address does.
constexpr std::uint32_t kCacheLine = 64;
constexpr bool displacementInOneLine(std::uint32_t siteOffset) {
    return (siteOffset + 1) % kCacheLine <= kCacheLine - 4;
}
constexpr bool everyDisplacementInOneLine() {
    for (const CallSiteHook& hook : callSiteHooks) {
        if (!displacementInOneLine(hook.site.for1070) || !displacementInOneLine(hook.site.for1080)) return false;
    }
    return true;
}
static_assert(everyDisplacementInOneLine(), "a site's displacement crosses a cache line: patching it could tear");

}  // namespace

// Read by the callbacks in call_hook_stubs.cpp: index i belongs to hook i + 1.
extern "C" {
std::uintptr_t hookPreviousTargets[kHookCount] = {};
}

// The callbacks' entry points, one per hook, in call_hook_stubs.cpp.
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

void runBeforeListeners(void* event) { runEvent(*static_cast<const BeforeEvent*>(event)); }

struct AfterPass {
    const AfterEvent* event;
    void* object;
};

void runAfterListeners(void* pass) {
    const auto& after = *static_cast<const AfterPass*>(pass);
    runEvent(*after.event, after.object);
}
}  // namespace

bool callSitesHookable(HostBuild build, std::uintptr_t imageBase) {
    for (const CallSiteHook& hook : callSiteHooks) {
        const std::uintptr_t site = hostAddressFor(build, imageBase, hook.site);
        if (checkCallSite(site, imageBase) != CallSiteState::hookable) return false;
    }
    return true;
}

// Only the displacements are written: each site already holds the opcode E8
// (callSitesHookable), and a relative call to our callback is the same
// instruction with another displacement.
//
// Installation normally runs while the host is still starting, before its
// game loop passes these sites. Should the plug-in be loaded while host
// threads run through them, nothing here stops those threads: one that
// passes a site before its displacement is written calls the host function
// as before; one that passes it afterwards enters our callback, which finds
// the previous target already stored. Each displacement is one 4-byte
// store inside one cache line (everyDisplacementInOneLine), which a thread
// decoding that very call sees either before or after, never torn; the
// plug-in does not suspend threads it does not own.
bool installCallHooks() {
    std::uintptr_t sites[kHookCount];
    for (int i = 0; i < kHookCount; ++i) sites[i] = resolveHostAddress(callSiteHooks[i].site);

    // Every callback jumps through its stored target on each pass: all eight
    // are in place before the first site leads to a callback.
    for (int i = 0; i < kHookCount; ++i) hookPreviousTargets[i] = callTarget(sites[i]);

    UnlockedPages<kHookCount> unlocked;  // a displacement lies in one cache line, so in one page
    for (const std::uintptr_t site : sites) {
        if (!unlockPage(unlocked, pageOf(site + 1))) {
            relockPages(unlocked);
            return false;
        }
    }
    // From here to relockPages nothing can fail: eight plain stores.
    for (int i = 0; i < kHookCount; ++i) {
        const auto entry = reinterpret_cast<std::uintptr_t>(hookEntries[i]);
        const auto displacement = static_cast<std::int32_t>(entry - (sites[i] + kCallLength));
        std::memcpy(reinterpret_cast<void*>(sites[i] + 1), &displacement, sizeof displacement);
    }
    relockPages(unlocked);
    for (const std::uintptr_t site : sites) {
        FlushInstructionCache(GetCurrentProcess(), reinterpret_cast<void*>(site), kCallLength);
    }
    return true;
}

// Called by a "before" callback between saving and restoring the host's
// registers.
extern "C" void runBeforeHookEvent(int index) {
    const CallSiteHook& hook = callSiteHooks[index];
    void* volatile* scriptThread =
        hook.kind == HookKind::beforeWithScriptThread ? HostAddressTable::hostCurrentScriptThread : nullptr;
    runListenerPass(scriptThread, pluginScriptThread, &runBeforeListeners, hook.beforeEvent);
}

// Called by an "after" callback once the host function has returned.
extern "C" void runAfterHookEvent(int index, void* object) {
    AfterPass pass{callSiteHooks[index].afterEvent, object};
    runListenerPass(nullptr, nullptr, &runAfterListeners, &pass);
}
