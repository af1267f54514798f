// The eight callbacks the patched host call sites enter. The host reaches
// them through its own `call rel32`, so each is entered with the host's
// registers and with the host's return address on top of the stack, exactly
// as the host function it replaces would be.
//
// Each "before" entry pushes its hook index and joins the shared body:
//
//   hookEntryN:  6A 0n        push  $n-1          the hook's index into the C++ tables
//                EB/E9 ..     jmp   hookBefore
//
// "Before" (hooks 1-4, 7, 8): run the event, then go on to the host
// function as if the site had called it directly.
//
//   60           pushal                 save EAX ECX EDX EBX ESP EBP ESI EDI (32 bytes; the
//                                       flags are not the host's to keep across a call)
//   89 E5        mov   %esp,%ebp      EBP is callee-saved in the C++ code below, so it still
//                                       points at the saved registers when the event returns
//   83 E4 F0     and   $-16,%esp      the host's stack is only 4-byte aligned; the C++ code may
//                                       keep 16-byte-aligned locals
//   83 EC 0C     sub   $12,%esp
//   FF 75 20     push  32(%ebp)       argument: the index the entry pushed, just above the registers
//   E8 ..        call  runBeforeHookEvent
//   89 EC        mov   %ebp,%esp      back to the saved registers
//   8B 44 24 20  mov   32(%esp),%eax  EAX is free until popal reloads it: the index again
//   8B 04 85 ..  mov   hookPreviousTargets(,%eax,4),%eax
//   89 44 24 20  mov   %eax,32(%esp)  the index slot now holds the previous target
//   61           popal                  every register as the host set it
//   C3           ret                    pops the previous target: a jump to the host function with
//                                       the host's return address on top, as the site left it
//
// "After" (hooks 5 and 6): the site calls a member function with its object
// in ECX and no stack arguments; call it first, then run the event with the
// object and hand the function's EAX back to the host. The call goes
// through the hook's own slot of hookPreviousTargets, so that it needs no
// register: the host function gets every register as the host set it.
//
//   hookEntryN:  6A 0n        push  $n-1                            the index
//                51           push  %ecx                            keep the host's object on our stack
//                FF 15 ..     call  *hookPreviousTargets+4*(n-1)    host function, host's registers
//                EB/E9 ..     jmp   hookAfter
//
//   hookAfter:
//   60           pushal                 keep the function's result (EAX) across the event
//   89 E5        mov   %esp,%ebp
//   83 E4 F0     and   $-16,%esp
//   83 EC 08     sub   $8,%esp
//   FF 75 20     push  32(%ebp)         argument 2: the object
//   FF 75 24     push  36(%ebp)         argument 1: the index
//   E8 ..        call  runAfterHookEvent
//   89 EC        mov   %ebp,%esp
//   61           popal                  EAX: the host function's result
//   83 C4 08     add   $8,%esp          drop the object and the index
//   C3           ret                    back to the host, after its call instruction
//
// Nothing here is writable code: the bodies live in the library's text and
// read the previous targets from its data.
#include "host/win/call_hook_stubs.h"

asm(R"(
    .text
    .globl _hookEntry1, _hookEntry2, _hookEntry3, _hookEntry4
    .globl _hookEntry5, _hookEntry6, _hookEntry7, _hookEntry8

_hookEntry1: pushl $0
    jmp hookBefore
_hookEntry2: pushl $1
    jmp hookBefore
_hookEntry3: pushl $2
    jmp hookBefore
_hookEntry4: pushl $3
    jmp hookBefore
_hookEntry5: pushl $4
    pushl %ecx
    call *_hookPreviousTargets+16
    jmp hookAfter
_hookEntry6: pushl $5
    pushl %ecx
    call *_hookPreviousTargets+20
    jmp hookAfter
_hookEntry7: pushl $6
    jmp hookBefore
_hookEntry8: pushl $7
    jmp hookBefore

hookBefore:
    pushal
    movl %esp, %ebp
    andl $-16, %esp
    subl $12, %esp
    pushl 32(%ebp)
    call _runBeforeHookEvent
    movl %ebp, %esp
    movl 32(%esp), %eax
    movl _hookPreviousTargets(,%eax,4), %eax
    movl %eax, 32(%esp)
    popal
    ret

hookAfter:
    pushal
    movl %esp, %ebp
    andl $-16, %esp
    subl $8, %esp
    pushl 32(%ebp)
    pushl 36(%ebp)
    call _runAfterHookEvent
    movl %ebp, %esp
    popal
    addl $8, %esp
    ret
)");

extern "C" {
void hookEntry1();
void hookEntry2();
void hookEntry3();
void hookEntry4();
void hookEntry5();
void hookEntry6();
void hookEntry7();
void hookEntry8();
}

// The entries above and the body each joins, as the assembly has them.
constexpr HookStub kHookStubs[kCallSiteCount] = {
    {hookEntry1, StubBody::before}, {hookEntry2, StubBody::before}, {hookEntry3, StubBody::before},
    {hookEntry4, StubBody::before}, {hookEntry5, StubBody::after},  {hookEntry6, StubBody::after},
    {hookEntry7, StubBody::before}, {hookEntry8, StubBody::before},
};

namespace {
constexpr bool everyStubSuitsItsSite() {
    for (int i = 0; i < kCallSiteCount; ++i) {
        const bool callsHostFirst = kCallSites[i].kind == CallSiteKind::after;
        if ((kHookStubs[i].body == StubBody::after) != callsHostFirst) return false;
    }
    return true;
}
static_assert(everyStubSuitsItsSite(), "an entry joins the body of another kind of site than its own");
}  // namespace
