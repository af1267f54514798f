#pragma once
// The running host build and the addresses of the host's variables,
// detected once from the executable's file version (file_version.h) and
// image base.
#include <cstdint>

#include "host/host_builds.h"

// Detects the build and takes the executable's image base, once per
// process; later calls do nothing. A supported version whose call sites do
// not hold calls to code (callSitesHookable) is taken as unsupported.
void cacheHostAddresses();

// The image base plus the running build's offset of a host variable or
// routine (&HostOffsets::hostTimeMs, ...), 0 on an unsupported build.
// Caches on its first call.
std::uintptr_t resolveHostAddress(std::uint32_t HostOffsets::*offset);

// The same for call site `site` (0 to 7).
std::uintptr_t resolveCallSiteAddress(int site);

extern HostBuild hostVersionState;
extern std::uintptr_t hostImageBase;
extern bool hostAddressesCached;

namespace HostAddressTable {
// The host's pointer to the script thread it is running now.
extern void* volatile* hostCurrentScriptThread;
}  // namespace HostAddressTable
