#pragma once
// The replacement host's executable image: a reserved region, first in the
// image, that holds the host's call sites, its command lookup routine and
// its two variables at the offsets of every build (host_layouts.h), exactly
// where the real executables have them.
#include <cstdint>
#include <string>
#include <vector>

#include "testhost/host_layouts.h"

// The host functions behind the sites, numbered across all builds: the
// layout's row times kSiteCount plus the site.
inline constexpr int kFunctionCount = kLayoutCount * kSiteCount;
inline int functionNumber(const HostLayout& layout, int site) {
    return static_cast<int>(&layout - kLayouts) * kSiteCount + site;
}
inline const HostLayout& layoutOfFunction(int function) { return kLayouts[function / kSiteCount]; }

// The build's name in messages: its file version's parts run together
// (1070).
int buildNumber(const HostLayout& layout);
// A site in messages: "site 8 (game start)".
std::string siteName(int site);

// Where the reserved region lies in this process.
std::uintptr_t hostImageBase();
std::uintptr_t regionBegin();
std::uintptr_t regionEnd();

std::uintptr_t siteAddress(const HostLayout& layout, int site);
volatile std::uint32_t& clockVariable(const HostLayout& layout);
void* volatile& scriptThreadVariable(const HostLayout& layout);

// The host's own script thread, current in the host whenever the plug-in's
// is not.
void* hostScriptThread();

// Lays out the call sites, the lookup routines and the variables of every
// build (their addresses never collide), then makes the code pages
// executable and read-only. False, with a message on stderr, when the image
// is not laid out as the offsets need.
bool prepareHostImage();

// Puts another opcode in front of a site's displacement (E9 makes the call
// a jump to the same function), as a rebuilt executable might have it.
// False when the site's page cannot be written.
bool setSiteOpcode(const HostLayout& layout, int site, std::uint8_t opcode);

// Every byte of the region, for comparing before and after.
std::vector<std::uint8_t> regionBytes();
