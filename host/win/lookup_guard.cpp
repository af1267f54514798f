// The lookup guard: an EXCEPTION_REGISTRATION_RECORD {next, handler} built
// on our stack and linked in at FS:0, the head of the thread's frame chain,
// for the length of one call of the host's lookup routine.
#include "host/win/lookup_guard.h"

#include <windows.h>

extern "C" {
void lookupResume();

// The frame's handler. The system calls it with the frame's own address.
// A fault resumes at lookupResume with ESP at our record, as if the routine
// had returned "no handler" (EAX = 0); lookupResume then unlinks our record
// by restoring the head it saved, which also drops any frame the routine
// had linked above ours and left behind when it faulted.
EXCEPTION_DISPOSITION __cdecl lookupFaultHandler(EXCEPTION_RECORD* record, void* frame, CONTEXT* context, void*) {
    // An unwind on its way through: nothing of ours to undo.
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) return ExceptionContinueSearch;
    // Raised as one that must never be resumed: not ours to swallow. The
    // host's own frames below decide (resuming it would only raise
    // STATUS_NONCONTINUABLE_EXCEPTION back at us).
    if ((record->ExceptionFlags & EXCEPTION_NONCONTINUABLE) != 0) return ExceptionContinueSearch;
    constexpr DWORD kDirectionFlag = 0x400;
    context->Eip = reinterpret_cast<DWORD>(&lookupResume);
    context->Esp = reinterpret_cast<DWORD>(frame);
    context->Eax = 0;
    // The routine may have faulted in the middle of a backward string
    // operation; our caller, compiled code, counts on DF clear.
    context->EFlags &= ~kDirectionFlag;
    return ExceptionContinueExecution;
}
}

//   55 53 56 57        push %ebp/%ebx/%esi/%edi  the routine's register use beyond ESI and EAX
//                                                 is the host's business: keep all of ours
//   68 ..              push $lookupFaultHandler  record.handler
//   64 FF 35 00000000  push %fs:0                record.next: the thread's current head
//   64 89 25 00000000  mov  %esp,%fs:0           this record is now the head
//   8B 74 24 20        mov  32(%esp),%esi        the hash (8 record + 16 saved + 4 return + 4 routine)
//   FF 54 24 1C        call *28(%esp)            the routine: hash in ESI, handler out in EAX
// lookupResume:                                  ESP is back at the record, returned or faulted
//   64 8F 05 00000000  pop  %fs:0                the head as it was before our record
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
