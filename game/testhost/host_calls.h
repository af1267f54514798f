#pragma once
// The host's side of every call across the plug-in boundary: its functions
// behind the call sites, its command lookup routine, and the runner that
// executes one call site with chosen register values. What each of them
// saw is kept in `observed` for the checks.
#include <cstdint>

#include "host/native_call_context.h"
#include "testhost/host_image.h"

struct GeneralRegisters {
    std::uint32_t eax;
    std::uint32_t ebx;
    std::uint32_t ecx;
    std::uint32_t edx;
    std::uint32_t esi;
    std::uint32_t edi;
    std::uint32_t ebp;
};

// As a host function found them on entry (written by hostSiteCommon).
struct SiteEntry {
    GeneralRegisters registers;
    std::uint32_t esp;
    std::uint32_t returnAddress;
};

// What the host code after a site gets back: the registers every call must
// keep (written by executeSite).
struct SiteReturn {
    std::uint32_t ebx;
    std::uint32_t esi;
    std::uint32_t edi;
    std::uint32_t ebp;
    std::uint32_t esp;
};

struct HostObservations {
    std::uint32_t lookups = 0;
    // The running build's script-thread variable at each lookup.
    std::uint32_t lookupsWithHostThread = 0;
    std::uint32_t lookupsWithPluginThread = 0;  // a block inside the plug-in's image
    std::uint32_t lookupsWithOtherThread = 0;
    int lastFunction = -1;  // the number (functionNumber) of the host function that ran last
    std::uint32_t functionRuns = 0;
    std::uint32_t runsOfFunction[kFunctionCount] = {};  // by function number
    void* scriptThreadAtFunction = nullptr;
    // Calls of the command handlers the lookup handed out.
    std::uint32_t handlerCalls = 0;
    std::uint32_t handlerCallsMisaligned = 0;     // not called from a 16-byte aligned stack
    std::uint32_t handlerCallsOffDefaultSse = 0;  // MXCSR control other than the default
    std::uint32_t groupsCreated = 0;              // CreateGroup commands
};

extern HostObservations observed;

// The build whose variables the lookup looks at, and the plug-in's image,
// once loaded.
extern const HostLayout* runningLayout;
extern std::uintptr_t pluginImageBegin;
extern std::uintptr_t pluginImageEnd;

// The value host function n hands back in EAX.
std::uint32_t hostFunctionResult(int function);

// Run inside every command handler the plug-in calls, before the command
// itself, when set: what a harder host does from inside a command (raise an
// exception, run a call site).
extern void (*duringCommand)();

extern "C" {
extern SiteEntry siteSeen;
extern SiteReturn siteReturned;
extern std::uint32_t siteCallerEsp;  // ESP at the runner's call of the site

// How much the host's lookup routine leaves behind in registers besides its
// answer in EAX. It always fills ECX and EDX with garbage, as the calling
// convention allows any routine; with this set it also overwrites EBX, ESI
// (the hash), EDI and EBP, which only its own convention could allow.
extern bool lookupTrashesAll;

// Runs the site at `site` with the registers loaded from `load` and ESP
// lowered by `stackShift` bytes (0, 4, 8 or 12: a host calls from any
// 4-byte alignment); returns EAX as the host code after the site sees it,
// and leaves the registers it must keep in siteReturned.
std::uint32_t executeSite(std::uintptr_t site, const GeneralRegisters* load, std::uint32_t stackShift);

// Runs the "before" site at `site` from inside a command, as compiled code
// calls: only EBX, ESI, EDI and EBP are kept. Its host function writes
// siteSeen, which the outer site's own function writes again after it.
void executeNestedSite(std::uintptr_t site);

// Entered through the thunks the sites call, with n pushed.
void hostSiteCommon();
// The host's command lookup: hash in ESI, handler in EAX.
void hostLookupRoutine();

// The C++ halves of the two above.
std::uint32_t hostFunctionRan(int function);
NativeHandler hostLookupHash(NativeHash hash);

// What the lookup hands out for every command: notes ESP at its entry and
// goes on to checkedHandler, which checks how it was called and runs the
// command's own handler.
void checkedHandlerEntry(NativeCallContext* context);
void checkedHandler(NativeCallContext* context);
}
