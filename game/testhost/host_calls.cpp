#include "testhost/host_calls.h"

#include "host/natives.h"
#include "sim/commands/command_table.h"
#include "testhost/sse_control.h"

HostObservations observed;
const HostLayout* runningLayout = nullptr;
std::uintptr_t pluginImageBegin = 0;
std::uintptr_t pluginImageEnd = 0;

extern "C" {
SiteEntry siteSeen;
SiteReturn siteReturned;
std::uint32_t siteCallerEsp = 0;
std::uintptr_t siteCallTarget = 0;
std::uintptr_t siteRunnerEsp = 0;  // executeSite's own ESP, to return on
std::uintptr_t handlerEntryEsp = 0;
NativeHandler handedOut = nullptr;  // the handler behind the last lookup
bool lookupTrashesAll = false;
}

void (*duringCommand)() = nullptr;

std::uint32_t hostFunctionResult(int function) { return 0x600D0000u + static_cast<std::uint32_t>(function); }

std::uint32_t hostFunctionRan(int function) {
    observed.lastFunction = function;
    ++observed.functionRuns;
    ++observed.runsOfFunction[function];
    observed.scriptThreadAtFunction = scriptThreadVariable(layoutOfFunction(function));
    return hostFunctionResult(function);
}

NativeHandler hostLookupHash(NativeHash hash) {
    ++observed.lookups;
    const auto thread = reinterpret_cast<std::uintptr_t>(scriptThreadVariable(*runningLayout));
    if (thread == reinterpret_cast<std::uintptr_t>(hostScriptThread())) {
        ++observed.lookupsWithHostThread;
    } else if (thread >= pluginImageBegin && thread < pluginImageEnd) {
        ++observed.lookupsWithPluginThread;
    } else {
        ++observed.lookupsWithOtherThread;
    }
    if (hash == native_hash::CreateGroup) ++observed.groupsCreated;
    handedOut = simHandlerFor(hash);
    return handedOut != nullptr ? &checkedHandlerEntry : nullptr;
}

// The plug-in's own code keeps the stack 16-byte aligned, whatever the
// host's alignment at the site; a command handler is entered with the
// return address just below such a boundary.
void checkedHandler(NativeCallContext* context) {
    const NativeHandler handler = handedOut;  // read before a nested site looks another one up
    ++observed.handlerCalls;
    if ((handlerEntryEsp + 4) % 16 != 0) ++observed.handlerCallsMisaligned;
    if ((mxcsr() & kMxcsrControlMask) != kMxcsrDefault) ++observed.handlerCallsOffDefaultSse;
    if (duringCommand != nullptr) duringCommand();
    handler(context);
}

// hostSiteCommon: a host function behind a call site. The thunk pushed its
// number n on top of the return address the site's call left.
//   record every register as the function found it, its entry ESP (one slot
//   above n) and its return address (site + 5 when the site called it),
//   then ask hostFunctionRan(n) for the result; EBX, ESI, EDI and EBP are
//   kept for the caller like any C function keeps them.
//
// hostLookupRoutine: the host's lookup takes the hash in ESI and returns
// the handler in EAX. On the way out it leaves garbage in ECX and EDX and,
// with lookupTrashesAll, in EBX, ESI, EDI and EBP too: the plug-in may rely
// on nothing but ESP.
//
// executeSite: lowers ESP by the shift, loads the seven general-purpose
// registers from *load and calls the site; the site's own call runs
// (through the plug-in, once patched) and its ret brings us back with the
// host's EAX. EBX, ESI, EDI, EBP and ESP as they came back go to
// siteReturned; ESP is then reset from siteRunnerEsp, so that a wrong one is
// reported rather than crashing here.
//
// executeNestedSite: the same call from compiled code, keeping only what
// the calling convention asks.
//
// checkedHandlerEntry: notes ESP as the handler finds it and jumps on to
// checkedHandler with the stack untouched.
asm(R"(
    .text
    .globl _hostSiteCommon, _hostLookupRoutine, _executeSite, _executeNestedSite, _checkedHandlerEntry

_hostSiteCommon:
    movl %eax, _siteSeen+0
    movl %ebx, _siteSeen+4
    movl %ecx, _siteSeen+8
    movl %edx, _siteSeen+12
    movl %esi, _siteSeen+16
    movl %edi, _siteSeen+20
    movl %ebp, _siteSeen+24
    leal 4(%esp), %eax
    movl %eax, _siteSeen+28
    movl 4(%esp), %eax
    movl %eax, _siteSeen+32
    popl %eax
    pushl %ebp
    movl %esp, %ebp
    andl $-16, %esp
    subl $12, %esp
    pushl %eax
    call _hostFunctionRan
    movl %ebp, %esp
    popl %ebp
    ret

_hostLookupRoutine:
    pushl %ebp
    movl %esp, %ebp
    andl $-16, %esp
    subl $12, %esp
    pushl %esi
    call _hostLookupHash
    movl %ebp, %esp
    popl %ebp
    movl $0xC1C1C1C1, %ecx
    movl $0xD2D2D2D2, %edx
    cmpb $0, _lookupTrashesAll
    je 1f
    movl $0xB3B3B3B3, %ebx
    movl $0xE4E4E4E4, %esi
    movl $0xF5F5F5F5, %edi
    movl $0x06060606, %ebp
1:  ret

_executeSite:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 20(%esp), %eax
    movl %eax, _siteCallTarget
    movl 24(%esp), %eax
    movl %esp, _siteRunnerEsp
    subl 28(%esp), %esp
    movl 4(%eax), %ebx
    movl 8(%eax), %ecx
    movl 12(%eax), %edx
    movl 16(%eax), %esi
    movl 20(%eax), %edi
    movl 24(%eax), %ebp
    movl 0(%eax), %eax
    movl %esp, _siteCallerEsp
    call *_siteCallTarget
    movl %ebx, _siteReturned+0
    movl %esi, _siteReturned+4
    movl %edi, _siteReturned+8
    movl %ebp, _siteReturned+12
    movl %esp, _siteReturned+16
    movl _siteRunnerEsp, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret

_executeNestedSite:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    call *20(%esp)
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret

_checkedHandlerEntry:
    movl %esp, _handlerEntryEsp
    jmp _checkedHandler
)");
