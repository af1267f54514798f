#pragma once
// The two groups of checks of binding-win-test.exe (binding_win_main.cpp).
#include "testhost/checks.h"

// The lookup guard (host/win/lookup_guard.h) with host routines that answer,
// fault and raise.
void checkLookupGuard(Checks& checks);

// The call-site check (host/win/call_site_check.h) on sites laid out in this
// program's own image and elsewhere.
void checkCallSites(Checks& checks);

// The listener pass (host/win/listener_pass.h): listeners that return,
// raise, and enter a pass again.
void checkListenerPass(Checks& checks);
