// The eight hooks: which event each site's callback runs, and the host
// function the site called before it was patched.
#include "host/win/call_hooks.h"

#include <windows.h>

#include <cstring>

#include "host/win/call_hook_stubs.h"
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

// An "after" site's event gets the host's object; every other site's does not.
constexpr bool everyEventSuitsItsSite() {
    for (int i = 0; i < kCallSiteCount; ++i) {
        const bool callsHostFirst = kCallSites[i].kind == CallSiteKind::after;
        if ((siteEvents[i].afterEvent != nullptr) != callsHostFirst) return false;
        if ((siteEvents[i].beforeEvent != nullptr) == callsHostFirst) return false;
    }
    return true;
}
static_assert(everyEventSuitsItsSite(), "a site's event is of another kind than the site");
}  // namespace

extern "C" {
std::uintptr_t hookPreviousTargets[kCallSiteCount] = {};
}

namespace {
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
// store inside one cache line (host/host_builds.h), which a thread
// decoding that very call sees either before or after, never torn; the
// plug-in does not suspend threads it does not own.
bool installCallHooks() {
    std::uintptr_t sites[kCallSiteCount];
    for (int i = 0; i < kCallSiteCount; ++i) sites[i] = resolveCallSiteAddress(i);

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
        const auto entry = reinterpret_cast<std::uintptr_t>(kHookStubs[i].entry);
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
