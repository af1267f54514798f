#include "host/win/listener_pass.h"

#include <windows.h>

namespace {

// The threads whose pass is running, each by its id; 0 is a free place. A
// pass is marked for its own thread, so that a site another host thread
// reaches while a pass runs runs its own pass, and only a pass entered again
// on the same thread returns at once. Ids rather than thread-local storage,
// which a plug-in would have to allocate on every thread the host starts.
// More threads in a pass at once than there are places is beyond any host;
// a pass that finds no free place runs unmarked rather than not at all.
constexpr int kMostThreadsInAPass = 4;
volatile LONG passThreads[kMostThreadsInAPass];

bool isInAPass(LONG thread) {
    for (const volatile LONG& place : passThreads) {
        if (place == thread) return true;
    }
    return false;
}

// The place taken for `thread`, or null when none is free.
volatile LONG* markPass(LONG thread) {
    for (volatile LONG& place : passThreads) {
        if (InterlockedCompareExchange(&place, thread, 0) == 0) return &place;
    }
    return nullptr;
}

// An EXCEPTION_REGISTRATION_RECORD {next, handler}, linked in at FS:0 for
// the length of a pass, followed by what its handler puts back.
struct PassFrame {
    PassFrame* next;
    EXCEPTION_DISPOSITION(__cdecl* handler)(EXCEPTION_RECORD*, void*, CONTEXT*, void*);
    void* volatile* scriptThreadVariable;  // null: the pass left the host's script thread alone
    void* hostScriptThread;
    std::uint32_t hostMxcsr;
    volatile LONG* mark;  // the pass's place in passThreads; null: unmarked
};

void giveBack(const PassFrame& frame) {
    if (frame.scriptThreadVariable != nullptr) *frame.scriptThreadVariable = frame.hostScriptThread;
    if (frame.mark != nullptr) *frame.mark = 0;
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
    const auto thread = static_cast<LONG>(GetCurrentThreadId());
    if (isInAPass(thread)) return;
    // Everything the handler puts back is read before the frame is linked,
    // so that it never writes back a value it does not have yet.
    PassFrame frame{chainHead(), &passFrameHandler, scriptThreadVariable,
                    scriptThreadVariable != nullptr ? *scriptThreadVariable : nullptr, readMxcsr(), nullptr};
    setChainHead(&frame);
    frame.mark = markPass(thread);
    writeMxcsr(kDefaultMxcsr);
    if (scriptThreadVariable != nullptr) *scriptThreadVariable = scriptThread;
    listeners(argument);
    giveBack(frame);
    setChainHead(frame.next);
}
