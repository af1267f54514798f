#pragma once
// The callbacks the patched host call sites enter, one per hook, written in
// assembly in call_hook_stubs.cpp, and what they share with call_hooks.cpp.
#include <cstdint>

#include "host/host_builds.h"

// The body an entry joins; it must suit its site's kind (checked where the
// entries are written).
enum class StubBody {
    before,  // run the event, then jump to the host function: kinds before and beforeWithScriptThread
    after,   // call the host function, then run the event with its object: kind after
};

struct HookStub {
    void (*entry)();
    StubBody body;
};

// One entry per hook, in the order of kCallSites.
extern const HookStub kHookStubs[kCallSiteCount];

extern "C" {
// Each site's call target from before it was patched, read by the entries
// on every pass: index i belongs to hook i + 1 (call_hooks.cpp).
extern std::uintptr_t hookPreviousTargets[kCallSiteCount];

// What the bodies call between saving and restoring the host's registers
// (call_hooks.cpp).
void runBeforeHookEvent(int index);
void runAfterHookEvent(int index, void* object);
}
