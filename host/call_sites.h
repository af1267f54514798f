#pragma once
// The eight host call sites the plug-in redirects, in the order it hooks
// them: where each is in each build and how its callback runs. Read by the
// plug-in's hooks (host/win/call_hooks.cpp) and by voruvoz-check, which
// tells a player whether a game executable holds them.
#include "host/host_version.h"

enum class CallSiteKind {
    before,                  // run the event, then go on to the host function
    beforeWithScriptThread,  // the same with the plug-in's script thread made current
    after,                   // call the host function, then run the event with its object
};

struct CallSite {
    HostOffsets offsets;
    CallSiteKind kind;
};

inline constexpr int kCallSiteCount = 8;

inline constexpr CallSite kCallSites[kCallSiteCount] = {
    {{0x21601, 0x95141}, CallSiteKind::beforeWithScriptThread},  // the frame event
    {{0x4ADB38, 0x770748}, CallSiteKind::before},
    {{0x4ADA9D, 0x7706AD}, CallSiteKind::before},
    {{0x46AFA8, 0x60E1C8}, CallSiteKind::before},
    {{0x7FE9C6, 0x652C26}, CallSiteKind::after},
    {{0x3C4002, 0x46A802}, CallSiteKind::after},
    {{0x52C4C2, 0x694232}, CallSiteKind::before},
    {{0x3B2E27, 0x456C27}, CallSiteKind::before},  // the game-start event
};

// A patch rewrites a site's displacement with one 4-byte store, which a
// host thread decoding that call sees whole as long as the four bytes lie in
// one cache line. An image base is a multiple of the 64 KiB allocation
// granularity, so an offset sits in its cache line where the address does.
inline constexpr std::uint32_t kCacheLine = 64;
constexpr bool displacementInOneLine(std::uint32_t siteOffset) {
    return (siteOffset + 1) % kCacheLine <= kCacheLine - 4;
}
constexpr bool everyDisplacementInOneLine() {
    for (const CallSite& site : kCallSites) {
        if (!displacementInOneLine(site.offsets.for1070) || !displacementInOneLine(site.offsets.for1080)) return false;
    }
    return true;
}
static_assert(everyDisplacementInOneLine(), "a site's displacement crosses a cache line: patching it could tear");
