// The running build and the host's addresses: detected once, and the host
// variable table filled while the library loads.
#include "host/win/host_address.h"

#include <windows.h>

#include "host/win/call_hooks.h"
#include "host/win/file_version.h"
#include "host/host_address_table.h"

namespace {
constexpr HostOffsets kHostCurrentScriptThread{0x1449AE0, 0x1394FB4};
constexpr HostOffsets kHostTimeMs{0xDDDE74, 0xCFCB6C};
}  // namespace

// Zero until the first resolution: constant-initialised, so valid before any
// static initialiser of the library runs.
HostBuild hostVersionState = HostBuild::unsupported;
std::uintptr_t hostImageBase = 0;
bool hostAddressesCached = false;

void cacheHostAddresses() {
    if (hostAddressesCached) return;
    hostImageBase = reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
    HostBuild build = hostBuildFor(detectHostVersion());
    // The version names the build; its call sites confirm it. An executable
    // with a supported version but other code at the build's offsets counts
    // as unsupported: nothing of it is read, called or patched.
    if (build != HostBuild::unsupported && !callSitesHookable(build, hostImageBase)) build = HostBuild::unsupported;
    hostVersionState = build;
    hostAddressesCached = true;
}

std::uintptr_t resolveHostAddress(HostOffsets offsets) {
    cacheHostAddresses();
    return hostAddressFor(hostVersionState, hostImageBase, offsets);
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
    HostVariableEntry(Variable*& entry, HostOffsets offsets) {
        entry = reinterpret_cast<Variable*>(resolveHostAddress(offsets));
    }
};

__attribute__((init_priority(1000))) const HostVariableEntry<void* volatile> currentScriptThreadEntry(
    HostAddressTable::hostCurrentScriptThread, kHostCurrentScriptThread);
__attribute__((init_priority(1000))) const HostVariableEntry<volatile std::uint32_t> timeMsEntry(
    HostAddressTable::hostTimeMs, kHostTimeMs);
}  // namespace
