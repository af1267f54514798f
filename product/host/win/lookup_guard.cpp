// The lookup guard: an EXCEPTION_REGISTRATION_RECORD {next, handler} built
// on our stack and linked in at FS:0, the head of the thread's frame chain,
// for the length of one call of the host's lookup routine.
#include "host/win/lookup_guard.h"

#include <windows.h>

extern "C" {
void lookupResume();
[[noreturn]] void lookupUnwound(void* frame);

// The frame's handler. The system calls it with the frame's own address.
// A fault abandons the routine as the system's own __except does: first an
// unwind of every frame the routine linked above ours (their handlers are
// called with the unwinding flag, to release what they hold), then
// lookupUnwound continues at lookupResume with ESP at our record, as if the
// routine had returned "no handler" (EAX = 0). The unwind leaves our record
// at the head of the chain; lookupResume unlinks it.
EXCEPTION_DISPOSITION __cdecl lookupFaultHandler(EXCEPTION_RECORD* record, void* frame, CONTEXT*, void*) {
    // An unwind on its way through: nothing of ours to undo.
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) return ExceptionContinueSearch;
    // Raised as one that must never be resumed: not ours to swallow. The
    // host's own frames below decide.
    if ((record->ExceptionFlags & EXCEPTION_NONCONTINUABLE) != 0) return ExceptionContinueSearch;
    RtlUnwind(frame, nullptr, record, nullptr);
    lookupUnwound(frame);
}
}

//   55 53 56 57        push %ebp/%ebx/%esi/%edi  the routine's register use beyond ESI and EAX
//                                                 is the host's business: keep all of ours
//   68 ..              push $lookupFaultHandler  record.handler
//   64 FF 35 00000000  push %fs:0                record.next: the thread's current head
//   64 89 25 00000000  mov  %esp,%fs:0           this record is now the head
//   8B 74 24 20        mov  32(%esp),%esi        the hash (8 record + 16 saved + 4 return + 4 routine)
//   FF 54 24 1C        call *28(%esp)            the routine: hash in ESI, handler out in EAX
// lookupResume:                                  ESP is back at the record, returned or unwound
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

// lookupUnwound(frame): the way back from a fault, never returning.
//   8B 64 24 04        mov  4(%esp),%esp         ESP at our record, everything below it dropped
//   31 C0              xor  %eax,%eax            no handler
//   FC                 cld                       the routine may have faulted in a backward string
//                                                 operation; compiled code counts on DF clear
//   EB ..              jmp  lookupResume
asm(R"(
    .text
    .globl _lookupUnwound
_lookupUnwound:
    movl 4(%esp), %esp
    xorl %eax, %eax
    cld
    jmp _lookupResume
)");
