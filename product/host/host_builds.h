#pragma once
// Every host build the plug-in supports, one row each: the file version the
// build's executable carries and every offset from its image base that the
// plug-in uses there. Supporting another build is adding its row; nothing
// else in the plug-in names a build. Above the rows, what holds in every
// build: the eight call sites the plug-in redirects, in the order it hooks
// them, with their names and how each callback runs. Read by the plug-in
// (host/win/) and by voruvoz-check, which tells a player whether a game
// executable is one of these builds.
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "host/file_version_info.h"
#include "host/host_version.h"

// [SECTION] The call sites

enum class CallSiteKind {
    before,                  // run the event, then go on to the host function
    beforeWithScriptThread,  // the same with the plug-in's script thread made current
    after,                   // call the host function, then run the event with its object
};

struct CallSite {
    std::string_view name;  // what the site is in the host's loop, as far as it is known
    CallSiteKind kind;
};

inline constexpr int kCallSiteCount = 8;

// What the host does at sites 2 to 7 is not known; they are named by their
// hook number and kind.
inline constexpr CallSite kCallSites[kCallSiteCount] = {
    {"frame", CallSiteKind::beforeWithScriptThread},  // runs frameEvent
    {"before hook 2", CallSiteKind::before},          // hookEvent2
    {"before hook 3", CallSiteKind::before},          // hookEvent3
    {"before hook 4", CallSiteKind::before},          // hookEvent4
    {"after hook 5", CallSiteKind::after},            // hookEvent5
    {"after hook 6", CallSiteKind::after},            // hookEvent6
    {"before hook 7", CallSiteKind::before},          // hookEvent7
    {"game start", CallSiteKind::before},             // runs gameStartEvent
};

// [SECTION] The builds

// Where the plug-in finds the host in one build: offsets from the image base.
struct HostOffsets {
    std::uint32_t hostCurrentScriptThread;    // the host's pointer to the script thread it runs now
    std::uint32_t hostTimeMs;                 // the host's millisecond game clock
    std::uint32_t hostNativeLookup;           // the command lookup routine: hash in ESI, handler in EAX
    std::uint32_t callSites[kCallSiteCount];  // each site's call instruction, in the order of kCallSites
};

struct HostBuildRow {
    FileVersion fileVersion;  // as the build's executable carries it
    HostOffsets offsets;
};

inline constexpr HostBuildRow kHostBuilds[] = {
    {.fileVersion = {1, 0, 7, 0},
     .offsets = {.hostCurrentScriptThread = 0x1449AE0,
                 .hostTimeMs = 0xDDDE74,
                 .hostNativeLookup = 0x1A76D0,
                 .callSites = {0x21601, 0x4ADB38, 0x4ADA9D, 0x46AFA8, 0x7FE9C6, 0x3C4002, 0x52C4C2, 0x3B2E27}}},
    {.fileVersion = {1, 0, 8, 0},
     .offsets = {.hostCurrentScriptThread = 0x1394FB4,
                 .hostTimeMs = 0xCFCB6C,
                 .hostNativeLookup = 0x226AF0,
                 .callSites = {0x95141, 0x770748, 0x7706AD, 0x60E1C8, 0x652C26, 0x46A802, 0x694232, 0x456C27}}},
};

// [SECTION] Telling the build, and its addresses

// Which supported build runs, as the host's version state: 0 none, n the
// build of row n - 1 of kHostBuilds.
using HostBuild = std::int32_t;
inline constexpr HostBuild kUnsupportedBuild = 0;
inline constexpr HostBuild kHostBuildCount = static_cast<HostBuild>(std::size(kHostBuilds));

// Each row's version tells its build apart: it is readable (joins to more
// than 0) and no other row's joins to the same number.
constexpr bool versionsTellBuildsApart(std::span<const HostBuildRow> rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const HostVersion version = hostVersionOf(rows[i].fileVersion);
        if (version == 0) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (hostVersionOf(rows[j].fileVersion) == version) return false;
        }
    }
    return true;
}
static_assert(versionsTellBuildsApart(kHostBuilds), "two builds share a version, or one has none");

// The build whose row's version joins to `version`; 0 when no row's does.
constexpr HostBuild hostBuildFor(HostVersion version) {
    for (HostBuild build = 1; build <= kHostBuildCount; ++build) {
        if (hostVersionOf(kHostBuilds[build - 1].fileVersion) == version) return build;
    }
    return kUnsupportedBuild;
}

// The offsets of `build`; null on an unsupported build (0, or no row).
constexpr const HostOffsets* hostOffsetsOf(HostBuild build) {
    return build >= 1 && build <= kHostBuildCount ? &kHostBuilds[build - 1].offsets : nullptr;
}

// imageBase plus the build's offset of a host variable or routine (one of
// the named members of HostOffsets); 0 on an unsupported build.
inline std::uintptr_t hostAddressFor(HostBuild build, std::uintptr_t imageBase, std::uint32_t HostOffsets::*offset) {
    const HostOffsets* offsets = hostOffsetsOf(build);
    return offsets != nullptr ? imageBase + offsets->*offset : 0;
}

// imageBase plus the build's offset of call site `site` (0 to 7); 0 on an
// unsupported build.
inline std::uintptr_t hostSiteAddressFor(HostBuild build, std::uintptr_t imageBase, int site) {
    const HostOffsets* offsets = hostOffsetsOf(build);
    return offsets != nullptr ? imageBase + offsets->callSites[site] : 0;
}

// [SECTION] Every site of every build can be patched without tearing

// A patch rewrites a site's displacement with one 4-byte store, which a
// host thread decoding that call sees whole as long as the four bytes lie in
// one cache line. An image base is a multiple of the 64 KiB allocation
// granularity, so an offset sits in its cache line where the address does.
inline constexpr std::uint32_t kCacheLine = 64;
constexpr bool displacementInOneLine(std::uint32_t siteOffset) {
    return (siteOffset + 1) % kCacheLine <= kCacheLine - 4;
}
constexpr bool everyDisplacementInOneLine() {
    for (const HostBuildRow& build : kHostBuilds) {
        for (const std::uint32_t site : build.offsets.callSites) {
            if (!displacementInOneLine(site)) return false;
        }
    }
    return true;
}
static_assert(everyDisplacementInOneLine(), "a site's displacement crosses a cache line: patching it could tear");
