#include "host/win/listener_pass.h"

#include <windows.h>

namespace {

bool passRunning = false;

// An EXCEPTION_REGISTRATION_RECORD {next, handler}, linked in at FS:0 for
// the length of a pass, followed by what its handler puts back.
struct PassFrame {
    PassFrame* next;
    EXCEPTION_DISPOSITION(__cdecl* handler)(EXCEPTION_RECORD*, void*, CONTEXT*, void*);
    void* volatile* scriptThreadVariable;  // null: the pass left the host's script thread alone
    void* hostScriptThread;
    std::uint32_t hostMxcsr;
};

void giveBack(const PassFrame& frame) {
    if (frame.scriptThreadVariable != nullptr) *frame.scriptThreadVariable = frame.hostScriptThread;
    passRunning = false;
    writeMxcsr(frame.hostMxcsr);
}

// Asked first about any exception raised inside the pass: not ours to
// handle. Asked again, with the unwinding flag, when a frame below ours has
// taken it and unwinds the frames above its own: the pass ends here.
EXCEPTION_DISPOSITION __cdecl passFrameHandler(EXCEPTION_RECORD* record, void* frame, CONTEXT*, void*) {
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0) {
        giveBack(*static_cast<PassFrame*>(frame));
    }
    return ExceptionContinueSearch;
}

PassFrame* chainHead() {
    PassFrame* head = nullptr;
    asm volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void setChainHead(PassFrame* head) { asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

}  // namespace

std::uint32_t readMxcsr() {
    std::uint32_t value = 0;
    asm volatile("stmxcsr %0" : "=m"(value) : : "memory");
    return value;
}

void writeMxcsr(std::uint32_t value) { asm volatile("ldmxcsr %0" : : "m"(value) : "memory"); }

void runListenerPass(void* volatile* scriptThreadVariable, void* scriptThread, void (*listeners)(void*),
                     void* argument) {
    if (passRunning) return;
    // Everything the handler puts back is read before the frame is linked,
    // so that it never writes back a value it does not have yet.
    PassFrame frame{chainHead(), &passFrameHandler, scriptThreadVariable,
                    scriptThreadVariable != nullptr ? *scriptThreadVariable : nullptr, readMxcsr()};
    setChainHead(&frame);
    passRunning = true;
    writeMxcsr(kDefaultMxcsr);
    if (scriptThreadVariable != nullptr) *scriptThreadVariable = scriptThread;
    listeners(argument);
    giveBack(frame);
    setChainHead(frame.next);
}
