#pragma once
// The eight host call sites the plug-in redirects into its events, and the
// patching itself.
#include <cstdint>

#include "host/frame_event.h"
#include "host/host_builds.h"

// Each site's event, in the order of kCallSites.
extern BeforeEvent frameEvent;  // hook 1, run with the plug-in's script thread current
extern BeforeEvent hookEvent2;
extern BeforeEvent hookEvent3;
extern BeforeEvent hookEvent4;
extern AfterEvent hookEvent5;
extern AfterEvent hookEvent6;
extern BeforeEvent hookEvent7;
extern BeforeEvent gameStartEvent;  // hook 8

// True when all eight sites of the build `build` (in the image at
// `imageBase`) hold relative calls to code, as that build's executable does.
// A file version is only a claim: a rebuilt or modified executable can carry
// a supported version with other code at these offsets.
bool callSitesHookable(HostBuild build, std::uintptr_t imageBase);

// Points the eight sites of the running build at their callbacks, all or
// none: false, with the host's code as it was, when a page of a site cannot
// be made writable. The sites must have been found hookable.
bool installCallHooks();
