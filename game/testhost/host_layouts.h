#pragma once
// What the replacement host lays out for each build of the game it stands
// in for, one row per build: the file version its executable carries and
// the offset of everything the plug-in finds there. This table is the
// host's own, written apart from the plug-in's: a wrong offset in either
// shows as a plug-in that finds no call, or patches the wrong bytes. The
// build system makes one executable per row (testhost-1070.exe, ...) from
// the `.fileVersion` lines below.
//
// Above the rows, the host's call sites in the order the plug-in hooks
// them, with a name for what each is in the host's loop and how the host
// calls the function behind it (host_image.cpp holds them to the plug-in's
// own names and kinds).
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

enum class SiteKind {
    before,             // a plain call
    beforeOnOwnThread,  // the same; the plug-in makes its own script thread current for the event
    after,              // a member function: the host's object in ECX
};

struct Site {
    std::string_view name;
    SiteKind kind;
};

inline constexpr int kSiteCount = 8;
inline constexpr Site kSites[kSiteCount] = {
    {"frame", SiteKind::beforeOnOwnThread},
    {"before hook 2", SiteKind::before},
    {"before hook 3", SiteKind::before},
    {"before hook 4", SiteKind::before},
    {"after hook 5", SiteKind::after},
    {"after hook 6", SiteKind::after},
    {"before hook 7", SiteKind::before},
    {"game start", SiteKind::before},
};

constexpr int siteNamed(std::string_view name) {
    for (int site = 0; site < kSiteCount; ++site) {
        if (kSites[site].name == name) return site;
    }
    return -1;
}
inline constexpr int kFrameSite = siteNamed("frame");           // runs the plug-in's frame event
inline constexpr int kGameStartSite = siteNamed("game start");  // runs its game-start event
static_assert(kFrameSite >= 0 && kGameStartSite >= 0);
constexpr bool isAfterSite(int site) { return kSites[site].kind == SiteKind::after; }

using FileVersionParts = std::array<std::uint16_t, 4>;

struct HostLayout {
    FileVersionParts fileVersion;
    std::uint32_t sites[kSiteCount];  // each call site, in the order of kSites
    std::uint32_t lookupRoutine;
    std::uint32_t currentScriptThread;
    std::uint32_t clockMs;
};

inline constexpr HostLayout kLayouts[] = {
    {.fileVersion = {1, 0, 7, 0},
     .sites = {0x21601, 0x4ADB38, 0x4ADA9D, 0x46AFA8, 0x7FE9C6, 0x3C4002, 0x52C4C2, 0x3B2E27},
     .lookupRoutine = 0x1A76D0,
     .currentScriptThread = 0x1449AE0,
     .clockMs = 0xDDDE74},
    {.fileVersion = {1, 0, 8, 0},
     .sites = {0x95141, 0x770748, 0x7706AD, 0x60E1C8, 0x652C26, 0x46A802, 0x694232, 0x456C27},
     .lookupRoutine = 0x226AF0,
     .currentScriptThread = 0x1394FB4,
     .clockMs = 0xCFCB6C},
};

inline constexpr int kLayoutCount = static_cast<int>(std::size(kLayouts));

// The layout whose executable carries `version`, null for any other.
constexpr const HostLayout* layoutFor(const FileVersionParts& version) {
    for (const HostLayout& layout : kLayouts) {
        if (layout.fileVersion == version) return &layout;
    }
    return nullptr;
}

// A file version as it is written: "1.0.7.0".
inline std::string versionText(const FileVersionParts& v) {
    return std::to_string(v[0]) + '.' + std::to_string(v[1]) + '.' + std::to_string(v[2]) + '.' +
           std::to_string(v[3]);
}

// Every build's file version, for messages, as in "1.0.7.0 or 1.0.8.0".
inline std::string layoutVersionsText() {
    std::string text;
    for (int row = 0; row < kLayoutCount; ++row) {
        text += row == 0 ? "" : row + 1 == kLayoutCount ? " or " : ", ";
        text += versionText(kLayouts[row].fileVersion);
    }
    return text;
}

// The highest offset of any build: the host region reaches past it.
constexpr std::uint32_t highestOffset() {
    std::uint32_t highest = 0;
    for (const HostLayout& layout : kLayouts) {
        for (const std::uint32_t offset : {layout.lookupRoutine, layout.currentScriptThread, layout.clockMs}) {
            if (offset > highest) highest = offset;
        }
        for (const std::uint32_t site : layout.sites) {
            if (site > highest) highest = site;
        }
    }
    return highest;
}
