#pragma once
// The eight host call sites the plug-in redirects into its events, and the
// patching itself.
#include <cstdint>

#include "host/frame_event.h"
#include "host/host_version.h"

extern BeforeEvent frameEvent;  // hook 1, run with the plug-in's script thread current
extern BeforeEvent hookEvent2;
extern BeforeEvent hookEvent3;
extern BeforeEvent hookEvent4;
extern AfterEvent hookEvent5;
extern AfterEvent hookEvent6;
extern BeforeEvent hookEvent7;
extern BeforeEvent gameStartEvent;  // hook 8

// Points the 5-byte relative call at `site` to `target` and returns the
// address it called before. Site 0 writes nothing and returns 0; so does a
// site whose page cannot be made writable.
std::uintptr_t installCallHook(std::uintptr_t site, std::uintptr_t target);

// Patches the eight sites of the running build, hook 1 first.
void installCallHooks();
