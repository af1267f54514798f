// The DLL's entry point, ahead of the C runtime's. The runtime's own entry
// (DllMainCRTStartup) starts the runtime on process attach (static
// initialisation, then DllMain) and, on process detach, runs its exit list:
// static destructors and whatever the runtime registered. The plug-in
// undoes nothing when the process ends (its hooks may still run while the
// host shuts down), so process detach stops here, and the rest is passed on.
//
// A copy of the plug-in loaded after another has claimed the job never
// starts its runtime at all: no static initialisation, no command, no
// thread, no allocation.
#include <windows.h>

#include "host/win/listener_pass.h"
#include "plugin/one_job.h"

extern "C" BOOL WINAPI DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {
bool runtimeStarted = false;
}  // namespace

extern "C" BOOL WINAPI voruvozEntry(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH) return TRUE;
    if (reason == DLL_PROCESS_ATTACH) {
        if (jobClaimed()) return TRUE;
        runtimeStarted = true;
    }
    if (!runtimeStarted) return TRUE;
    // Static initialisation computes too: under the default SSE environment,
    // whatever the loading thread's, which it gets back as it was.
    const std::uint32_t hostMxcsr = readMxcsr();
    writeMxcsr(kDefaultMxcsr);
    DllMainCRTStartup(instance, reason, reserved);
    writeMxcsr(hostMxcsr);
    return TRUE;
}
