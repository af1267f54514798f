#pragma once
// The replacement host's executable image: a reserved region, first in the
// image, that holds the host's call sites, its command lookup routine and
// its two variables at the offsets of each supported build, exactly where
// the real executables have them.
#include <cstdint>
#include <vector>

struct HostLayout {
    int build;  // 1070 or 1080
    // The eight call sites, in the order the plug-in hooks them.
    std::uint32_t sites[8];
    std::uint32_t lookupRoutine;
    std::uint32_t currentScriptThread;
    std::uint32_t clockMs;
};

inline constexpr int kSiteCount = 8;
inline constexpr int kFrameSite = 0;      // runs the plug-in's frame event
inline constexpr int kGameStartSite = 7;  // runs its game-start event
inline constexpr bool isAfterSite(int site) { return site == 4 || site == 5; }

extern const HostLayout kLayout1070;
extern const HostLayout kLayout1080;

// The host functions behind the sites, numbered across both builds.
inline int functionNumber(const HostLayout& layout, int site) {
    return (layout.build == kLayout1070.build ? 0 : kSiteCount) + site;
}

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

// Lays out the call sites, the lookup routines and the variables of both
// builds (their addresses never collide), then makes the code pages
// executable and read-only. False, with a message on stderr, when the image
// is not laid out as the offsets need.
bool prepareHostImage();

// Puts another opcode in front of a site's displacement (E9 makes the call
// a jump to the same function), as a rebuilt executable might have it.
// False when the site's page cannot be written.
bool setSiteOpcode(const HostLayout& layout, int site, std::uint8_t opcode);

// Every byte of the region, for comparing before and after.
std::vector<std::uint8_t> regionBytes();
