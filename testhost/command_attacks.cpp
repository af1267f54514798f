/*
 * Interrupts a running host command, either by raising an exception or by executing another site
 * inside it. The arm functions install one shared hook, and disarmCommandAttacks removes it.
 */
#include "testhost/command_attacks.h"

#include "testhost/host_calls.h"
#include "testhost/host_image.h"

namespace {

int commandsToRaise = -1;
const HostLayout* nestedLayout = nullptr;
int nestedSite = -1;
NestedPass nested;

void attackFromCommand() {
    // A count of 2 lets two commands pass and raises in the third; the counter then rests at -1.
    if (commandsToRaise >= 0 && commandsToRaise-- == 0) RaiseException(kCommandRaised, 0, 0, nullptr);
    if (nestedLayout == nullptr) return;
    const HostLayout& layout = *nestedLayout;
    const int site = nestedSite;
    // Cleared before the nested site runs, so commands inside it cannot start another nested pass.
    nestedLayout = nullptr;
    const HostObservations before = observed;
    executeNestedSite(siteAddress(layout, site));
    const int function = functionNumber(layout, site);
    nested = {site, observed.runsOfFunction[function] == before.runsOfFunction[function] + 1,
              observed.lookups - before.lookups};
    // Puts back what the outer site's checks read; the lookups stay counted.
    observed.functionRuns = before.functionRuns;
    observed.lastFunction = before.lastFunction;
    observed.scriptThreadAtFunction = before.scriptThreadAtFunction;
}

}  // namespace

void armRaise(int count) {
    commandsToRaise = count;
    duringCommand = &attackFromCommand;
}

void armNestedSite(const HostLayout& layout, int site) {
    // Only the address is kept, so the layout must outlive the nested pass.
    nestedLayout = &layout;
    nestedSite = site;
    duringCommand = &attackFromCommand;
}

void disarmCommandAttacks() {
    commandsToRaise = -1;
    nestedLayout = nullptr;
    duringCommand = nullptr;
}

const NestedPass& lastNestedPass() { return nested; }
