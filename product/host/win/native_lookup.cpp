// findNativeHandler in the plug-in: the host's own lookup routine, called
// under the lookup guard (host/win/lookup_guard.h). Nothing is cached: every
// command looks its handler up afresh.
#include <cstdint>

#include "host/native_call_context.h"
#include "host/win/host_address.h"
#include "host/win/lookup_guard.h"

NativeHandler findNativeHandler(NativeHash hash) {
    const std::uintptr_t routine = resolveHostAddress(&HostOffsets::hostNativeLookup);
    // An unsupported build has no lookup routine: no handler, and nothing
    // called. A call to address 0 would be caught by the guard, but crash
    // reporters, overlays and debuggers in the process would see the access
    // violation first.
    if (routine == 0) return nullptr;
    return reinterpret_cast<NativeHandler>(guardedHostLookup(routine, hash));
}
