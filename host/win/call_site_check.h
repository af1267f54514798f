#pragma once
// The call-site rule (host/call_site_rule.h) applied to the running
// process: what the system says of the address space decides.
#include <cstdint>

#include "host/call_site_rule.h"

// [in] site: the address of the call instruction; [in] imageBase: the
// executable's image, the one allocation the site must lie in.
CallSiteState checkCallSite(std::uintptr_t site, std::uintptr_t imageBase);

// The absolute address the relative call at `site` goes to. Reads the
// site's displacement: only for a site checked first.
std::uintptr_t callTarget(std::uintptr_t site);
