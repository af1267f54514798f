#pragma once
// The call-site rule (host/call_site_rule.h) applied to the running
// process: what the system says of the address space decides.
#include <cstdint>

#include "host/call_site_rule.h"
#include "host/host_builds.h"

// [in] site: the address of the call instruction; [in] imageBase: the
// executable's image, the one allocation the site must lie in.
CallSiteState checkCallSite(std::uintptr_t site, std::uintptr_t imageBase);

// The absolute address the relative call at `site` goes to. Reads the
// site's displacement: only for a site checked first.
std::uintptr_t callTarget(std::uintptr_t site);

// True when all eight sites of the build `build` (in the image at
// `imageBase`) hold relative calls to code, as that build's executable does.
// A file version is only a claim: a rebuilt or modified executable can carry
// a supported version with other code at these offsets.
bool callSitesHookable(HostBuild build, std::uintptr_t imageBase);
