#include "testhost/host_frame.h"

namespace {
// The EXCEPTION_REGISTRATION_RECORD {next, handler} runUnderHostFrame links
// in at FS:0, followed by where its handler notes what it took.
struct HostFrameRecord {
    void* next;
    void* handler;
    HostCatch* caught;
};
}  // namespace

std::uint32_t frameChainHead() {
    std::uint32_t head = 0;
    asm volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

extern "C" {
[[noreturn]] void hostFrameResume(void* frame);

// Takes whatever reaches it: unwinds every frame above its own, then goes
// on after body's call with ESP at the record.
EXCEPTION_DISPOSITION __cdecl hostFrameHandler(EXCEPTION_RECORD* record, void* frame, CONTEXT*, void*) {
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) return ExceptionContinueSearch;
    *static_cast<HostFrameRecord*>(frame)->caught = {true, record->ExceptionCode, record->ExceptionFlags};
    RtlUnwind(frame, nullptr, record, nullptr);
    hostFrameResume(frame);
}
}

// runUnderHostFrame(body, argument, caught):
//   push %ebp/%ebx/%esi/%edi        the caller's, given back however body ends
//   push caught; push $hostFrameHandler; push %fs:0; mov %esp,%fs:0
//                                   the record, now the head of the chain
//   push argument; call *body; add $4,%esp
// hostFrameReturn:                  ESP at the record, returned or resumed
//   pop %fs:0; add $8,%esp          the head as it was, the rest of the record dropped
//   pop %edi/%esi/%ebx/%ebp; ret
//
// hostFrameResume(frame): ESP at the record, EAX = kCaughtByHost, DF
// clear, on to hostFrameReturn.
asm(R"(
    .text
    .globl _runUnderHostFrame, _hostFrameResume
_runUnderHostFrame:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushl 28(%esp)
    pushl $_hostFrameHandler
    pushl %fs:0
    movl %esp, %fs:0
    pushl 36(%esp)
    call *36(%esp)
    addl $4, %esp
hostFrameReturn:
    popl %fs:0
    addl $8, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret

_hostFrameResume:
    movl 4(%esp), %esp
    movl $0xCA117000, %eax
    cld
    jmp hostFrameReturn
)");
static_assert(kCaughtByHost == 0xCA117000, "hostFrameResume loads it as a literal");
