// The eight hooks: where each host call site is, which event its callback
// runs, and the host function the site called before it was patched.
#include "host/win/call_hooks.h"

#include <windows.h>

#include <cstring>

#include "host/call_sites.h"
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

// Which event each site's callback runs, in the order of kCallSites.
struct SiteEvents {
    BeforeEvent* beforeEvent;
    AfterEvent* afterEvent;
};

constexpr SiteEvents siteEvents[kCallSiteCount] = {
    {&frameEvent, nullptr},  {&hookEvent2, nullptr}, {&hookEvent3, nullptr}, {&hookEvent4, nullptr},
    {nullptr, &hookEvent5},  {nullptr, &hookEvent6}, {&hookEvent7, nullptr}, {&gameStartEvent, nullptr},
};
}  // namespace

// Read by the callbacks in call_hook_stubs.cpp: index i belongs to hook i + 1.
extern "C" {
std::uintptr_t hookPreviousTargets[kCallSiteCount] = {};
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
void (*const hookEntries[kCallSiteCount])() = {hookEntry1, hookEntry2, hookEntry3, hookEntry4,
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
    for (const CallSite& hook : kCallSites) {
        const std::uintptr_t site = hostAddressFor(build, imageBase, hook.offsets);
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
// store inside one cache line (host/call_sites.h), which a thread
// decoding that very call sees either before or after, never torn; the
// plug-in does not suspend threads it does not own.
bool installCallHooks() {
    std::uintptr_t sites[kCallSiteCount];
    for (int i = 0; i < kCallSiteCount; ++i) sites[i] = resolveHostAddress(kCallSites[i].offsets);

    // Every callback jumps through its stored target on each pass: all eight
    // are in place before the first site leads to a callback.
    for (int i = 0; i < kCallSiteCount; ++i) hookPreviousTargets[i] = callTarget(sites[i]);

    UnlockedPages<kCallSiteCount> unlocked;  // a displacement lies in one cache line, so in one page
    for (const std::uintptr_t site : sites) {
        if (!unlockPage(unlocked, pageOf(site + 1))) {
            relockPages(unlocked);
            return false;
        }
    }
    // From here to relockPages nothing can fail: eight plain stores.
    for (int i = 0; i < kCallSiteCount; ++i) {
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
    void* volatile* scriptThread = kCallSites[index].kind == CallSiteKind::beforeWithScriptThread
                                       ? HostAddressTable::hostCurrentScriptThread
                                       : nullptr;
    runListenerPass(scriptThread, pluginScriptThread, &runBeforeListeners, siteEvents[index].beforeEvent);
}

// Called by an "after" callback once the host function has returned.
extern "C" void runAfterHookEvent(int index, void* object) {
    AfterPass pass{siteEvents[index].afterEvent, object};
    runListenerPass(nullptr, nullptr, &runAfterListeners, &pass);
}
