// The lookup guard against host routines that answer, fault and raise.
// Every case runs under a frame of the host's own (testhost/host_frame.h),
// standing for its outermost handler (the one that would report a crash), so
// that what the guard passes on is caught there, and what the guard takes is
// seen never to arrive there.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "host/win/lookup_guard.h"
#include "testhost/host_frame.h"
#include "tests/windows/binding_win_cases.h"

namespace {
constexpr NativeHash kHash = 0x5EED1234;
constexpr DWORD kRaisedCode = 0xE0C0FFEE;
constexpr std::uint32_t kDirectionFlag = 0x400;
}  // namespace

// One call of guardedHostLookup by callGuarded: the registers it is called
// with and what came back. The offsets are the assembly's below.
struct GuardCall {
    std::uint32_t loadEbx;     // in: the caller's EBX, ESI, EDI and EBP at the call
    std::uint32_t loadEsi;
    std::uint32_t loadEdi;
    std::uint32_t loadEbp;
    std::uint32_t result;      // out: EAX
    std::uint32_t ebx;         // out: the four registers after the call
    std::uint32_t esi;
    std::uint32_t edi;
    std::uint32_t ebp;
    std::uint32_t espBefore;   // ESP at the call, arguments pushed
    std::uint32_t espAfter;    // ESP after it
    std::uint32_t headBefore;  // FS:0, the head of the thread's frame chain
    std::uint32_t headAfter;
    std::uint32_t eflags;      // right after the call
    std::uint32_t returned;    // 1 once the call has returned
};
static_assert(offsetof(GuardCall, result) == 16 && offsetof(GuardCall, espBefore) == 36 &&
              offsetof(GuardCall, headBefore) == 44 && offsetof(GuardCall, eflags) == 52 &&
              offsetof(GuardCall, returned) == 56);

extern "C" {
GuardCall* guardCall = nullptr;
std::uint32_t answerMask = 0x11111111;      // routineAnswers answers the hash with these bits flipped
std::uintptr_t missingMemory = 0;           // reserved, never committed: any touch faults
std::uint32_t routineFrameOffers = 0;       // exceptions offered to the routine's own frame
std::uint32_t routineFrameUnwinds = 0;      // calls of its handler with the unwinding flag
HostCatch hostCatch{};

// Calls guardedHostLookup(routine, hash) with the registers of *call loaded
// and fills in the rest of *call.
void callGuarded(std::uintptr_t routine, NativeHash hash, GuardCall* call);
// The host routines.
void routineAnswers();
void routineFaultsInOwnFrame();
std::uint32_t routineRaisesNoncontinuable() {
    RaiseException(kRaisedCode, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    return 0;
}

// The routine's own frame: it passes the exception on, with DF set in the
// context, as a fault in the middle of a backward string copy leaves it.
// (The routine cannot simply fault with DF set here: under qemu's user-mode
// emulator the signal that brings the fault is delivered with DF as the
// faulting code left it, and Wine's own signal handler, compiled code that
// counts on DF clear, then wrecks the process before any frame is asked.)
EXCEPTION_DISPOSITION __cdecl routineFrameHandler(EXCEPTION_RECORD* record, void*, CONTEXT* context, void*) {
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) == 0) {
        ++routineFrameOffers;
        context->EFlags |= kDirectionFlag;
    } else {
        ++routineFrameUnwinds;
    }
    return ExceptionContinueSearch;
}
}

// callGuarded(routine, hash, call): keeps our EBX, ESI, EDI, EBP; loads the
// call's; calls the guard; notes what came back; takes our ESP back from
// before the call, whatever came back, and clears DF before any compiled
// code runs again.
//
// routineAnswers: EAX = ESI ^ answerMask, every other register but ESP
// overwritten. routineFaultsInOwnFrame: links a frame of its own and writes
// to missing memory.
asm(R"(
    .text
    .globl _callGuarded, _routineAnswers, _routineFaultsInOwnFrame
_callGuarded:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 28(%esp), %eax
    movl %eax, _guardCall
    movl %fs:0, %ecx
    movl %ecx, 44(%eax)
    pushl 24(%esp)
    pushl 24(%esp)
    movl %esp, 36(%eax)
    movl 0(%eax), %ebx
    movl 4(%eax), %esi
    movl 8(%eax), %edi
    movl 12(%eax), %ebp
    call _guardedHostLookup
    pushfl
    movl _guardCall, %ecx
    movl %eax, 16(%ecx)
    movl %ebx, 20(%ecx)
    movl %esi, 24(%ecx)
    movl %edi, 28(%ecx)
    movl %ebp, 32(%ecx)
    popl 52(%ecx)
    movl %esp, 40(%ecx)
    movl %fs:0, %eax
    movl %eax, 48(%ecx)
    movl $1, 56(%ecx)
    cld
    movl 36(%ecx), %esp
    addl $8, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret

_routineAnswers:
    movl %esi, %eax
    xorl _answerMask, %eax
    movl $0x01010101, %ebx
    movl $0x02020202, %ecx
    movl $0x03030303, %edx
    movl $0x04040404, %esi
    movl $0x05050505, %edi
    movl $0x06060606, %ebp
    ret

_routineFaultsInOwnFrame:
    pushl $_routineFrameHandler
    pushl %fs:0
    movl %esp, %fs:0
    movl _missingMemory, %eax
    movl %eax, (%eax)
)");

namespace {

struct GuardCase {
    const char* name;
    std::uintptr_t routine;
    bool answers;              // the routine returns: the guard yields its answer, else "no handler" (0)
    bool passedOn;             // the guard must leave the exception to the host's frame
    std::uint32_t routineOffers;  // how often the routine's own frame sees it first
    std::uint32_t routineUnwinds;  // and is unwound, as a host routine that holds a lock must be
};

GuardCase const* running = nullptr;
GuardCall call{};

std::uint32_t runGuardCase(void*) {
    callGuarded(running->routine, kHash, &call);
    return call.result;
}

void checkCase(Checks& checks, const GuardCase& c) {
    call = GuardCall{};
    call.loadEbx = 0xB0B0B0B0;
    call.loadEsi = 0x5E5E5E5E;
    call.loadEdi = 0xD1D1D1D1;
    call.loadEbp = 0xBEBEBEBE;
    hostCatch = {};
    routineFrameOffers = 0;
    routineFrameUnwinds = 0;
    running = &c;
    const std::uint32_t headBefore = frameChainHead();
    const std::uint32_t outcome = runUnderHostFrame(runGuardCase, nullptr, &hostCatch);
    const std::uint32_t headAfter = frameChainHead();
    const std::string where = c.name;

    const std::uint32_t expected = c.passedOn ? kCaughtByHost : c.answers ? (kHash ^ answerMask) : 0u;
    expect(checks, "the guard yields the routine's answer, or no handler when it faulted", outcome == expected,
           fmt::format("{}: {:#x}, expected {:#x}", where, outcome, expected));
    expect(checks, "only a non-continuable exception reaches the host's own frame, as raised",
           hostCatch.caught == c.passedOn &&
               (!c.passedOn || (hostCatch.code == kRaisedCode && (hostCatch.flags & EXCEPTION_NONCONTINUABLE) != 0)),
           fmt::format("{}: caught {} code {:#x} flags {:#x}", where, hostCatch.caught, hostCatch.code,
                       hostCatch.flags));
    expect(checks, "the routine's own frame sees its exception first", routineFrameOffers == c.routineOffers,
           fmt::format("{}: offered {} times", where, routineFrameOffers));
    expect(checks, "the routine's own frame is unwound once before the guard resumes",
           routineFrameUnwinds == c.routineUnwinds, fmt::format("{}: unwound {} times", where, routineFrameUnwinds));
    expect(checks, "the thread's frame chain head is as before", headAfter == headBefore,
           fmt::format("{}: {:#x}, was {:#x}", where, headAfter, headBefore));
    expect(checks, "a passed-on exception never comes back out of the guard", call.returned == (c.passedOn ? 0u : 1u),
           where);
    if (c.passedOn) return;
    expect(checks, "the guard returns with the frame chain head as before", call.headAfter == call.headBefore,
           fmt::format("{}: {:#x}, was {:#x}", where, call.headAfter, call.headBefore));
    expect(checks, "the guard returns with EBX, ESI, EDI, EBP and ESP as they were",
           call.ebx == call.loadEbx && call.esi == call.loadEsi && call.edi == call.loadEdi &&
               call.ebp == call.loadEbp && call.espAfter == call.espBefore,
           fmt::format("{}: ebx {:#x} esi {:#x} edi {:#x} ebp {:#x} esp {:+d}", where, call.ebx, call.esi, call.edi,
                       call.ebp, static_cast<int>(call.espAfter - call.espBefore)));
    expect(checks, "the guard returns with the direction flag clear", (call.eflags & kDirectionFlag) == 0,
           fmt::format("{}: eflags {:#x}", where, call.eflags));
}

}  // namespace

void checkLookupGuard(Checks& checks) {
    void* reserved = VirtualAlloc(nullptr, 0x1000, MEM_RESERVE, PAGE_NOACCESS);
    expect(checks, "memory is reserved for the faults", reserved != nullptr);
    if (reserved == nullptr) return;
    missingMemory = reinterpret_cast<std::uintptr_t>(reserved);

    const GuardCase cases[] = {
        {"a routine that answers", reinterpret_cast<std::uintptr_t>(&routineAnswers), true, false, 0, 0},
        {"a fault at the routine's entry", missingMemory, false, false, 0, 0},
        {"a fault after the routine linked its own frame, passed on with DF set",
         reinterpret_cast<std::uintptr_t>(&routineFaultsInOwnFrame), false, false, 1, 1},
        {"a non-continuable exception", reinterpret_cast<std::uintptr_t>(&routineRaisesNoncontinuable), false, true, 0,
         0},
        {"a routine that answers, after all that", reinterpret_cast<std::uintptr_t>(&routineAnswers), true, false, 0, 0},
    };
    const std::uint32_t headAtStart = frameChainHead();
    for (const GuardCase& c : cases) checkCase(checks, c);
    expect(checks, "the thread's frame chain head is as at the start", frameChainHead() == headAtStart);
    VirtualFree(reserved, 0, MEM_RELEASE);
}
