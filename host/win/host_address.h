#pragma once
// The running host build and the addresses of the host's variables,
// detected once from the executable's file version (file_version.h) and
// image base.
#include <cstdint>

#include "host/host_version.h"

// Detects the build and takes the executable's image base, once per
// process; later calls do nothing. A supported version whose call sites do
// not hold calls to code (callSitesHookable) is taken as unsupported.
void cacheHostAddresses();

// The image base plus the running build's offset, 0 on an unsupported
// build. Caches on its first call.
std::uintptr_t resolveHostAddress(HostOffsets offsets);

extern HostBuild hostVersionState;
extern std::uintptr_t hostImageBase;
extern bool hostAddressesCached;

namespace HostAddressTable {
// The host's pointer to the script thread it is running now.
extern void* volatile* hostCurrentScriptThread;
}  // namespace HostAddressTable
