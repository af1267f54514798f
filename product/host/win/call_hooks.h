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

// Points the eight sites of the running build at their callbacks, all or
// none: false, with the host's code as it was, when a page of a site cannot
// be made writable. The sites must have been found hookable
// (callSitesHookable, host/win/call_site_check.h).
bool installCallHooks();
