// libgcc_s_dw2-1.dll as another mod, built with the same kind of compiler as
// the plug-in, brings it into the game's process: the shared runtime with
// which a module's start-up code registers its unwind tables when it finds
// it loaded. This one only counts the calls. The plug-in registers nothing,
// so it must never call here.
#include <windows.h>

namespace {
volatile LONG calls = 0;
}  // namespace

extern "C" {
__declspec(dllexport) void __register_frame_info(const void*, void*) { InterlockedIncrement(&calls); }
__declspec(dllexport) void* __deregister_frame_info(const void*) {
    InterlockedIncrement(&calls);
    return nullptr;
}
__declspec(dllexport) LONG runtimeDllCalls() { return calls; }

BOOL WINAPI runtimeDllEntry(HINSTANCE, DWORD, LPVOID) { return TRUE; }
}
