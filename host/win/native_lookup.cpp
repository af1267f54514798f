// findNativeHandler in the plug-in: the host's own lookup routine, called
// under a structured-exception frame so that a fault in it (or a call to
// address 0 on an unsupported build) yields null instead of ending the
// host. Nothing is cached: every command looks its handler up afresh.
#include <windows.h>

#include <cstdint>

#include "host/native_call_context.h"
#include "host/win/host_address.h"

namespace {
constexpr HostOffsets kHostNativeLookup{0x1A76D0, 0x226AF0};
}  // namespace

extern "C" {
// Calls `routine` with the hash in ESI and returns its EAX, or 0 when it
// faults. Below.
std::uintptr_t guardedHostLookup(std::uintptr_t routine, NativeHash hash);
void lookupResume();

// The frame's handler. The system calls it with the frame's own address;
// execution goes on at lookupResume with that frame on top of the stack
// and EAX = 0, as if the routine had returned "no handler".
EXCEPTION_DISPOSITION __cdecl lookupFaultHandler(EXCEPTION_RECORD* record, void* frame, CONTEXT* context, void*) {
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) return ExceptionContinueSearch;
    context->Eip = reinterpret_cast<DWORD>(&lookupResume);
    context->Esp = reinterpret_cast<DWORD>(frame);
    context->Eax = 0;
    return ExceptionContinueExecution;
}
}

// The frame is an EXCEPTION_REGISTRATION_RECORD {next, handler} built on the
// stack and linked in at FS:0, the head of the thread's frame chain:
//
//   55 53 56 57        push %ebp/%ebx/%esi/%edi  the routine's register use beyond ESI and EAX
//                                                 is the host's business: keep all of ours
//   68 ..              push $lookupFaultHandler  record.handler
//   64 FF 35 00000000  push %fs:0                record.next: the thread's current head
//   64 89 25 00000000  mov  %esp,%fs:0           this record is now the head
//   8B 74 24 20        mov  32(%esp),%esi        the hash (8 record + 16 saved + 4 return + 4 routine)
//   FF 54 24 1C        call *28(%esp)            the routine: hash in ESI, handler out in EAX
// lookupResume:                                  ESP is back at the record, returned or faulted
//   64 8F 05 00000000  pop  %fs:0                unlink: the previous head again
//   83 C4 04           add  $4,%esp              drop record.handler
//   5F 5E 5B 5D        pop  %edi/%esi/%ebx/%ebp
//   C3                 ret                       EAX: the handler, or 0
asm(R"(
    .text
    .globl _guardedHostLookup, _lookupResume
_guardedHostLookup:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushl $_lookupFaultHandler
    pushl %fs:0
    movl %esp, %fs:0
    movl 32(%esp), %esi
    call *28(%esp)
_lookupResume:
    popl %fs:0
    addl $4, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");

NativeHandler findNativeHandler(NativeHash hash) {
    const std::uintptr_t routine = resolveHostAddress(kHostNativeLookup);
    return reinterpret_cast<NativeHandler>(guardedHostLookup(routine, hash));
}
