// The running build and the host's addresses: detected once, and the host
// variable table filled while the library loads.
#include "host/win/host_address.h"

#include <windows.h>

#include "host/win/call_site_check.h"
#include "host/win/file_version.h"
#include "host/host_address_table.h"

// Zero until the first resolution: constant-initialised, so valid before any
// static initialiser of the library runs.
HostBuild hostVersionState = kUnsupportedBuild;
std::uintptr_t hostImageBase = 0;
bool hostAddressesCached = false;

void cacheHostAddresses() {
    if (hostAddressesCached) return;
    hostImageBase = reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
    HostBuild build = hostBuildFor(detectHostVersion());
    // The version names the build; its call sites confirm it. An executable
    // with a supported version but other code at the build's offsets counts
    // as unsupported: nothing of it is read, called or patched.
    if (build != kUnsupportedBuild && !callSitesHookable(build, hostImageBase)) build = kUnsupportedBuild;
    hostVersionState = build;
    hostAddressesCached = true;
}

std::uintptr_t resolveHostAddress(std::uint32_t HostOffsets::*offset) {
    cacheHostAddresses();
    return hostAddressFor(hostVersionState, hostImageBase, offset);
}

std::uintptr_t resolveCallSiteAddress(int site) {
    cacheHostAddresses();
    return hostSiteAddressFor(hostVersionState, hostImageBase, site);
}

// The host variable table: zero until filled. Each entry has its own
// initialiser, which runs before the job's static initialisers (a lower init
// priority than the default), so the first of them detects the build while
// the library loads.
void* volatile* HostAddressTable::hostCurrentScriptThread = nullptr;
volatile std::uint32_t* HostAddressTable::hostTimeMs = nullptr;

namespace {
template <class Variable>
struct HostVariableEntry {
    HostVariableEntry(Variable*& entry, std::uint32_t HostOffsets::*offset) {
        entry = reinterpret_cast<Variable*>(resolveHostAddress(offset));
    }
};

__attribute__((init_priority(1000))) const HostVariableEntry<void* volatile> currentScriptThreadEntry(
    HostAddressTable::hostCurrentScriptThread, &HostOffsets::hostCurrentScriptThread);
__attribute__((init_priority(1000))) const HostVariableEntry<volatile std::uint32_t> timeMsEntry(
    HostAddressTable::hostTimeMs, &HostOffsets::hostTimeMs);
}  // namespace
