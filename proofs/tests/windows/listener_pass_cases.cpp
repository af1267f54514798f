// The listener pass (host/win/listener_pass.h) on its own: what the host
// gets back from a pass whose listener returns, one whose listener's command
// raises an exception that a frame of the host's below catches, and one
// entered again from inside. The exception case needs this single-threaded
// program: where Wine's 32-bit side runs through qemu, an exception raised in
// a process with a second thread is dispatched on another thread's chain.
#include <windows.h>

#include <cstdint>

#include <fmt/format.h>

#include "host/win/listener_pass.h"
#include "testhost/host_frame.h"
#include "testhost/sse_control.h"
#include "tests/windows/binding_win_cases.h"

namespace {

constexpr DWORD kListenerRaised = 0xE0C0DE02;

// The host's script-thread variable, the block it normally points at and
// the plug-in's block the pass makes current.
std::uint8_t hostBlock[16];
std::uint8_t pluginBlock[16];
void* volatile scriptThread = hostBlock;

struct Seen {
    int runs = 0;
    void* scriptThread = nullptr;
    std::uint32_t mxcsr = 0;
    int innerRuns = 0;
};
Seen seen;

void note() {
    ++seen.runs;
    seen.scriptThread = scriptThread;
    seen.mxcsr = mxcsr();
}

void listenerReturns(void*) { note(); }

void listenerRaises(void*) {
    note();
    RaiseException(kListenerRaised, 0, 0, nullptr);
}

void innerListener(void*) { ++seen.innerRuns; }

void listenerEntersAgain(void*) {
    note();
    runListenerPass(nullptr, nullptr, &innerListener, nullptr);
}

struct PassCase {
    const char* name;
    void (*listener)(void*);
    bool raises;
};

std::uint32_t runPass(void* argument) {
    runListenerPass(&scriptThread, pluginBlock, static_cast<const PassCase*>(argument)->listener, nullptr);
    return 0;
}

void checkCase(Checks& checks, const PassCase& c) {
    seen = {};
    HostCatch caught{};
    const std::uint32_t head = frameChainHead();
    const std::uint32_t own = mxcsr();
    // The host's MXCSR: every exception unmasked, rounding toward zero,
    // flushing denormals; the pass must hand it back as it was.
    setMxcsr(kMxcsrHostile);
    runUnderHostFrame(runPass, const_cast<PassCase*>(&c), &caught);
    const std::uint32_t after = mxcsr();
    setMxcsr(own);

    expect(checks, "the pass runs its listeners once, with the plug-in's script thread, under the default MXCSR",
           seen.runs == 1 && seen.scriptThread == pluginBlock && (seen.mxcsr & kMxcsrControlMask) == kMxcsrDefault,
           fmt::format("{}: {} runs, MXCSR {:#x}", c.name, seen.runs, seen.mxcsr));
    expect(checks, "only a raising listener's exception reaches the host's frame",
           caught.caught == c.raises && (!c.raises || caught.code == kListenerRaised),
           fmt::format("{}: caught {} code {:#x}", c.name, caught.caught, caught.code));
    expect(checks, "after the pass the host's script thread is current", scriptThread == hostBlock, c.name);
    expect(checks, "after the pass the MXCSR is the host's, exactly", after == kMxcsrHostile,
           fmt::format("{}: {:#x}", c.name, after));
    expect(checks, "after the pass the frame chain head is as before", frameChainHead() == head, c.name);
    expect(checks, "a pass entered from inside a pass runs nothing", seen.innerRuns == 0, c.name);
}

}  // namespace

void checkListenerPass(Checks& checks) {
    const PassCase cases[] = {
        {"a listener that returns", &listenerReturns, false},
        {"a listener whose command raises", &listenerRaises, true},
        {"a listener that enters a pass again", &listenerEntersAgain, false},
        {"a listener that returns, after all that", &listenerReturns, false},
    };
    for (const PassCase& c : cases) checkCase(checks, c);
}
