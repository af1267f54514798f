// DllMain, called by the C runtime once it has started (dll_entry.cpp): on
// process attach the plug-in pins itself, starts its idle thread and, on a
// supported host build, claims the process's one taxi job, hangs the job on
// the frame and game-start events and patches the host's call sites. The
// runtime's static initialisation has already run by then (events empty,
// host build detected, job state at its defaults).
#include <windows.h>

#include "host/win/call_hooks.h"
#include "host/win/host_address.h"
#include "plugin/one_job.h"
#include "taxi/tick.h"

namespace {

DWORD WINAPI idleThread(LPVOID) {
    for (;;) Sleep(1000);
}

void pluginStart() {
    // A reference of our own, never released: the library stays mapped
    // for the life of the process, whoever frees it.
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&idleThread), &self);
    CreateThread(nullptr, 0, idleThread, self, 0, nullptr);

    cacheHostAddresses();
    if (hostVersionState == kUnsupportedBuild) return;
    // The job is this copy's only if no other copy claimed it first.
    if (!claimJob()) return;
    // Listeners first: the first pass through a patched site finds them.
    if (!addListener(frameEvent, &onFrame) || !addListener(gameStartEvent, &onGameStart) || !installCallHooks()) {
        releaseJob();
    }
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) pluginStart();
    return TRUE;
}
