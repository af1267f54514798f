/*
 * Runs one host call site at a time and checks what the host gets back from it. runSite loads the
 * registers with recognisable values, enters the site through passSite under the host's exception
 * frame, and compares the shared records (observed, siteSeen, siteReturned) with what it loaded. A
 * pass ended by an exception is judged by checkAbandonedPass alone and skips the other checks.
 * hostControlWord starts at 0 and is not assigned here, so it has to be set before runSite
 * compares against it.
 */
#include "testhost/site_pass.h"

#include <cstring>
#include <string>

#include <fmt/format.h>

#include "testhost/command_attacks.h"
#include "testhost/host_calls.h"
#include "testhost/host_frame.h"
#include "testhost/host_image.h"
#include "testhost/sse_control.h"
#include "testhost/x86_code.h"
#include "testhost/x87_control.h"

std::uint16_t hostControlWord = 0;
std::uint32_t siteMxcsr = kMxcsrDefault;
int passesAbandoned = 0;

namespace {

// The tag holds the frame above the function number, and each value has its own leading digits, so
// one left from another register or pass shows up. Frame 2 with function 3 gives the tag 0x203,
// hence 0xA0000203 first and 0xB1100203 second.
GeneralRegisters sentinels(int function, int frame) {
    const auto tag = static_cast<std::uint32_t>((frame << 8) | function);
    return {0xA0000000u ^ tag, 0xB1100000u ^ tag, 0xC2200000u ^ tag, 0xD3300000u ^ tag,
            0xE4400000u ^ tag, 0xF5500000u ^ tag, 0x06600000u ^ tag};
}

// Compares raw bytes, which works as long as GeneralRegisters has no padding.
bool sameRegisters(const GeneralRegisters& a, const GeneralRegisters& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string describe(const GeneralRegisters& r) {
    return fmt::format("eax {:#x} ebx {:#x} ecx {:#x} edx {:#x} esi {:#x} edi {:#x} ebp {:#x}", r.eax, r.ebx, r.ecx,
                       r.edx, r.esi, r.edi, r.ebp);
}

// Carries arguments in and results out through the single pointer passSite gets. eax and
// mxcsrAfter are written after the site returns, so they keep their initial 0 when an exception
// ends the pass.
struct SitePass {
    std::uintptr_t site;
    const GeneralRegisters* load;
    std::uint32_t stackShift;
    std::uint32_t eax;
    std::uint32_t mxcsrAfter;
};

// Under the host's frame: the site entered with the host's MXCSR, the
// testhost's own given back after it.
std::uint32_t passSite(void* argument) {
    auto& pass = *static_cast<SitePass*>(argument);
    const std::uint32_t own = mxcsr();
    setMxcsr(siteMxcsr);
    pass.eax = executeSite(pass.site, pass.load, pass.stackShift);
    // Has to be read before the testhost's value is put back, or the check in runSite would see
    // that one instead.
    pass.mxcsrAfter = mxcsr();
    setMxcsr(own);
    return 0;
}

// A pass the host's frame took an exception in: the site never came back,
// so only what the host has after the unwind can be checked.
void checkAbandonedPass(Checks& checks, const HostLayout& layout, const HostCatch& caught, bool raiseArmed,
                        const std::string& where) {
    // Both halves are needed: an unexpected exception, such as an access violation, fails this
    // even when a raise was armed.
    expect(checks, "only a raised command's exception reaches the host's frame",
           raiseArmed && caught.code == kCommandRaised, fmt::format("{}: code {:#x}", where, caught.code));
    expect(checks, "after an unwind through a site the host's script thread is current again",
           scriptThreadVariable(layout) == hostScriptThread(), where);
    const std::uint32_t now = mxcsr();
    expect(checks, "after an unwind through a site the MXCSR is the host's", now == siteMxcsr,
           fmt::format("{}: {:#x}, the host's {:#x}", where, now, siteMxcsr));
}

}  // namespace

std::uint32_t runSite(Checks& checks, const HostLayout& layout, int site, bool hooked, int frame, bool raiseArmed) {
    runningLayout = &layout;
    const int function = functionNumber(layout, site);
    std::uint32_t hostObject[8] = {};
    GeneralRegisters load = sentinels(function, frame);
    // After sites get the address of real, zeroed memory in ECX in place of the sentinel.
    if (isAfterSite(site)) load.ecx = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hostObject));
    // The counters in observed run on from pass to pass, so the checks below work with differences
    // from this copy.
    const HostObservations before = observed;
    // The shift goes through 0, 4, 8 and 12 bytes as frames advance, the four word positions
    // within a 16-byte block: frame 5 at site 2 gives 7 % 4 = 3, so 12, and the next frame gives
    // 0.
    SitePass pass{siteAddress(layout, site), &load, 4u * static_cast<std::uint32_t>((frame + site) % 4), 0, 0};
    HostCatch caught{};
    // Saved here as well as in passSite, whose own copy is lost when an exception unwinds it.
    const std::uint32_t modeOwn = mxcsr();
    runUnderHostFrame(passSite, &pass, &caught);
    const std::string where = fmt::format("build {} {} frame {}", buildNumber(layout), siteName(site), frame);
    if (caught.caught) {
        // The testhost's own MXCSR was left behind with the pass.
        checkAbandonedPass(checks, layout, caught, raiseArmed, where);
        // Comes after checkAbandonedPass, which must still see the MXCSR as the unwind left it.
        setMxcsr(modeOwn);
        ++passesAbandoned;
        return observed.lookups - before.lookups;
    }
    // Getting this far with a raise armed means the exception was swallowed on its way to the
    // host's frame.
    expect(checks, "a raising command's exception reaches the host's frame", !raiseArmed, where);
    const std::uint32_t eax = pass.eax;
    expect(checks, "every site gives the host back its MXCSR", pass.mxcsrAfter == siteMxcsr,
           fmt::format("{}: {:#x}, the host's {:#x}", where, pass.mxcsrAfter, siteMxcsr));

    expect(checks, "each site runs its host function once", observed.functionRuns == before.functionRuns + 1 &&
                                                              observed.lastFunction == function,
           fmt::format("{}: function {} ran, {} runs", where, observed.lastFunction,
                       observed.functionRuns - before.functionRuns));
    if (isAfterSite(site)) {
        // The plug-in calls the host function itself, so the stack and the
        // return address are its own; every register is the host's, the
        // object in ECX among them.
        expect(checks, "after sites reach the host function with every register as the host set it",
               sameRegisters(siteSeen.registers, load), fmt::format("{}: {}", where, describe(siteSeen.registers)));
        expect(checks, "after sites return the host function's EAX", eax == hostFunctionResult(function),
               fmt::format("{}: EAX {:#x}", where, eax));
    } else {
        // The return address must be the instruction after the site's own call, so the host
        // function has to be reached without a new call in between: a five-byte call at 0x401000
        // returns to 0x401005.
        expect(checks, "before sites reach the host function with every register unchanged",
               sameRegisters(siteSeen.registers, load) && siteSeen.esp == siteCallerEsp - 8 &&
                   siteSeen.returnAddress == siteAddress(layout, site) + kCallLength,
               fmt::format("{}: {} esp {:+d} return {:#x}", where, describe(siteSeen.registers),
                           static_cast<int>(siteSeen.esp - siteCallerEsp), siteSeen.returnAddress));
    }
    // EAX, ECX and EDX are left out because x86 calling conventions let a called function change
    // them.
    expect(checks, "every site gives back EBX, ESI, EDI, EBP and ESP as the host loaded them",
           siteReturned.ebx == load.ebx && siteReturned.esi == load.esi && siteReturned.edi == load.edi &&
               siteReturned.ebp == load.ebp && siteReturned.esp == siteCallerEsp,
           fmt::format("{}: ebx {:#x} esi {:#x} edi {:#x} ebp {:#x} esp {:+d}", where, siteReturned.ebx,
                       siteReturned.esi, siteReturned.edi, siteReturned.ebp,
                       static_cast<int>(siteReturned.esp - siteCallerEsp)));
    const std::uint16_t controlWord = x87ControlWord();
    expect(checks, "the x87 control word stays as the host set it", controlWord == hostControlWord,
           fmt::format("{}: {:#06x}, was {:#06x}", where, controlWord, hostControlWord));

    const std::uint32_t commands = observed.lookups - before.lookups;
    // Without the hook no site counts as listened to, so the frame and game-start sites must then
    // stay silent as well.
    const bool listened = hooked && (site == kFrameSite || site == kGameStartSite);
    if (listened) {
        expect(checks, "the frame and game-start sites issue commands", commands > 0, where);
    } else {
        expect(checks, "sites without listeners issue no command", commands == 0,
               fmt::format("{}: {} commands", where, commands));
    }
    // The game-start site issues commands too when hooked, but they belong to the host's script
    // thread, so it takes the other branch. Requiring equality with commands means that one lookup
    // under the wrong thread fails the check.
    if (hooked && site == kFrameSite) {
        expect(checks, "frame event commands run with the plug-in's script thread",
               observed.lookupsWithPluginThread - before.lookupsWithPluginThread == commands, where);
    } else {
        expect(checks, "other commands run with the host's script thread",
               observed.lookupsWithHostThread - before.lookupsWithHostThread == commands, where);
    }
    // Two moments are tested: the value recorded while the host function ran, and the variable as
    // it stands now.
    expect(checks, "the host's script thread is current again at the host function and after the site",
           observed.scriptThreadAtFunction == hostScriptThread() && scriptThreadVariable(layout) == hostScriptThread(),
           where);
    return commands;
}

// Judges the record of the last nested pass. The site is compared in each check, so a record left
// by a different site cannot satisfy it. On the same thread the inner pass must issue no command,
// while on another thread it must issue at least one.
void checkNestedPass(Checks& checks, int site, int frame) {
    const NestedPass& pass = lastNestedPass();
    const std::string where =
        fmt::format("{} frame {}{}", siteName(site), frame, pass.otherThread ? ", on another thread" : "");
    expect(checks, "a site run from inside a command runs its host function", pass.site == site && pass.functionRan,
           where);
    if (pass.otherThread) {
        expect(checks, "a site another thread runs during a pass runs its own pass",
               pass.site == site && pass.commands > 0, fmt::format("{}: {} commands", where, pass.commands));
    } else {
        expect(checks, "a site run from inside a command issues no command", pass.site == site && pass.commands == 0,
               fmt::format("{}: {} commands", where, pass.commands));
    }
}

// Uses the totals in observed and not a difference from a snapshot, so a single bad call among
// those counted fails the check.
void checkCommandCalls(Checks& checks) {
    expect(checks, "every command handler is called from a 16-byte aligned stack",
           observed.handlerCallsMisaligned == 0,
           fmt::format("{} of {} calls", observed.handlerCallsMisaligned, observed.handlerCalls));
    expect(checks, "every command runs under the default SSE environment", observed.handlerCallsOffDefaultSse == 0,
           fmt::format("{} of {} calls", observed.handlerCallsOffDefaultSse, observed.handlerCalls));
}
