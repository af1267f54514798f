/*
 * Hooks duringCommand so that a chosen command raises an exception or runs a call site from inside
 * itself. The arm functions store the request in file-level state, attackFromCommand uses it up
 * when a command runs, and the nested pass's outcome is kept for lastNestedPass.
 */
#include "testhost/command_attacks.h"

#include "testhost/host_calls.h"
#include "testhost/host_image.h"

namespace {

// Long enough for any pass; a thread that has not ended by then fails the
// check rather than holding the run.
constexpr DWORD kMostThreadWaitMs = 60000;

int commandsToRaise = -1;
const HostLayout* nestedLayout = nullptr;
int nestedSite = -1;
bool nestedOnOtherThread = false;
NestedPass nested;

DWORD WINAPI executeSiteOnThisThread(void* site) {
    executeNestedSite(reinterpret_cast<std::uintptr_t>(site));
    return 0;
}

// Runs the site on a new thread while this one waits in the command.
void executeSiteOnOtherThread(std::uintptr_t site) {
    HANDLE thread = CreateThread(nullptr, 0, &executeSiteOnThisThread, reinterpret_cast<void*>(site), 0, nullptr);
    if (thread == nullptr) return;
    WaitForSingleObject(thread, kMostThreadWaitMs);
    // Closing the handle does not end a thread that outlasted the wait.
    CloseHandle(thread);
}

void attackFromCommand() {
    // Counts down to a single raise: armed with 2, two commands pass, the third raises, and the
    // counter rests at -1.
    if (commandsToRaise >= 0 && commandsToRaise-- == 0) RaiseException(kCommandRaised, 0, 0, nullptr);
    if (nestedLayout == nullptr) return;
    const HostLayout& layout = *nestedLayout;
    const int site = nestedSite;
    // Cleared before the site runs, because its own commands enter this hook again and would
    // otherwise nest without end.
    nestedLayout = nullptr;
    const HostObservations before = observed;
    if (nestedOnOtherThread) {
        executeSiteOnOtherThread(siteAddress(layout, site));
    } else {
        executeNestedSite(siteAddress(layout, site));
    }
    const int function = functionNumber(layout, site);
    nested = {site, nestedOnOtherThread, observed.runsOfFunction[function] == before.runsOfFunction[function] + 1,
              observed.lookups - before.lookups};
    // Puts back what the outer site's checks read; lookup and handler counts keep the nested
    // pass's share.
    observed.functionRuns = before.functionRuns;
    observed.lastFunction = before.lastFunction;
    observed.scriptThreadAtFunction = before.scriptThreadAtFunction;
}

}  // namespace

void armRaise(int count) {
    commandsToRaise = count;
    duringCommand = &attackFromCommand;
}

void armNestedSite(const HostLayout& layout, int site, bool otherThread) {
    // Keeps a pointer, so the layout must live until the nested pass has run or is disarmed.
    nestedLayout = &layout;
    nestedSite = site;
    nestedOnOtherThread = otherThread;
    duringCommand = &attackFromCommand;
}

void disarmCommandAttacks() {
    commandsToRaise = -1;
    nestedLayout = nullptr;
    duringCommand = nullptr;
}

const NestedPass& lastNestedPass() { return nested; }
