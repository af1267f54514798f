#include "testhost/host_image.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "host/file_version_info.h"
#include "host/host_builds.h"
#include "testhost/host_calls.h"
#include "testhost/host_region.h"
#include "testhost/x86_code.h"

namespace {

// The host's sites are the plug-in's by name and kind, in the same order;
// their offsets are laid out from this host's own table alone.
constexpr CallSiteKind pluginKindOf(SiteKind kind) {
    switch (kind) {
    case SiteKind::before: return CallSiteKind::before;
    case SiteKind::beforeOnOwnThread: return CallSiteKind::beforeWithScriptThread;
    case SiteKind::after: return CallSiteKind::after;
    }
    return CallSiteKind::before;
}
constexpr bool sitesAreThePlugInsSites() {
    if (kSiteCount != kCallSiteCount) return false;
    for (int site = 0; site < kSiteCount; ++site) {
        if (kSites[site].name != kCallSites[site].name || pluginKindOf(kSites[site].kind) != kCallSites[site].kind) {
            return false;
        }
    }
    return true;
}
static_assert(sitesAreThePlugInsSites(), "the host's call sites are named or called otherwise than the plug-in's");

// What is written at each offset of every build: a site's call and ret, the
// lookup routine's jump, the two variables. No two overlap, so laying out
// one build never overwrites another's.
constexpr bool buildsLieApart() {
    struct Span {
        std::uint32_t begin;
        std::uint32_t end;
    };
    Span spans[kLayoutCount * (kSiteCount + 3)] = {};
    int count = 0;
    for (const HostLayout& l : kLayouts) {
        for (const std::uint32_t site : l.sites) spans[count++] = {site, site + kLongestWrite};
        spans[count++] = {l.lookupRoutine, l.lookupRoutine + static_cast<std::uint32_t>(kCallLength)};
        spans[count++] = {l.currentScriptThread, l.currentScriptThread + 4};
        spans[count++] = {l.clockMs, l.clockMs + 4};
    }
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < i; ++j) {
            if (spans[i].begin < spans[j].end && spans[j].begin < spans[i].end) return false;
        }
    }
    return true;
}
static_assert(buildsLieApart(), "two builds' code or variables overlap in the host region");

// The host functions the sites call: one small thunk each, on the region's
// first page, clear of every build's offsets.
constexpr std::uint32_t kFunctionThunksOffset = 0x1000;
constexpr std::uint32_t kFunctionThunkStride = 16;
static_assert(kFunctionCount * kFunctionThunkStride <= kPageSize, "the host functions' thunks outgrow their page");

constexpr std::uint8_t kPushImm32 = 0x68;
constexpr std::uint8_t kRet = 0xC3;

std::uint8_t* const region = hostRegion;
constexpr std::uint32_t kRegionSize = sizeof hostRegion;

alignas(16) std::uint8_t ownScriptThread[256];

std::uint8_t* at(std::uint32_t offset) { return region + (offset - kRegionOffset); }

void putRel32(std::uint32_t offset, std::uint8_t opcode, std::uintptr_t target) {
    std::uint8_t* code = at(offset);
    code[0] = opcode;
    const auto displacement = static_cast<std::int32_t>(target - (hostImageBase() + offset + 5));
    std::memcpy(code + 1, &displacement, 4);
}

std::uint32_t thunkOffset(int function) { return kFunctionThunksOffset + kFunctionThunkStride * function; }

// Every host address lies past the thunks' page and leaves room for the
// longest thing written there.
bool fitsRegion(std::uint32_t offset) {
    if (offset >= kFunctionThunksOffset + kPageSize && offset + kLongestWrite <= kRegionEndOffset) return true;
    std::fprintf(stderr, "testhost: host offset %#x lies outside the reserved region\n", offset);
    return false;
}

bool protectCode(std::uint32_t offset) {
    DWORD previous = 0;
    return VirtualProtect(at(offset & ~(kPageSize - 1)), kPageSize, PAGE_EXECUTE_READ, &previous) != 0;
}

}  // namespace

int buildNumber(const HostLayout& layout) { return hostVersionOf(layout.fileVersion); }

std::string siteName(int site) { return fmt::format("site {} ({})", site + 1, kSites[site].name); }

std::uintptr_t hostImageBase() { return reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr)); }
std::uintptr_t regionBegin() { return reinterpret_cast<std::uintptr_t>(region); }
std::uintptr_t regionEnd() { return regionBegin() + kRegionSize; }

std::uintptr_t siteAddress(const HostLayout& layout, int site) { return hostImageBase() + layout.sites[site]; }
volatile std::uint32_t& clockVariable(const HostLayout& layout) {
    return *reinterpret_cast<volatile std::uint32_t*>(at(layout.clockMs));
}
void* volatile& scriptThreadVariable(const HostLayout& layout) {
    return *reinterpret_cast<void* volatile*>(at(layout.currentScriptThread));
}
void* hostScriptThread() { return ownScriptThread; }

bool prepareHostImage() {
    if (regionBegin() != hostImageBase() + kRegionOffset) {
        std::fprintf(stderr, "testhost: the reserved region is not the image's first section\n");
        return false;
    }
    for (const HostLayout& l : kLayouts) {
        for (const std::uint32_t offset : {l.lookupRoutine, l.currentScriptThread, l.clockMs}) {
            if (!fitsRegion(offset)) return false;
        }
        for (const std::uint32_t site : l.sites) {
            if (!fitsRegion(site)) return false;
        }
    }
    // Host function n: push n; jmp hostSiteCommon. The common part tells
    // the functions apart by n.
    for (int function = 0; function < kFunctionCount; ++function) {
        std::uint8_t* thunk = at(thunkOffset(function));
        thunk[0] = kPushImm32;
        const auto value = static_cast<std::uint32_t>(function);
        std::memcpy(thunk + 1, &value, 4);
        putRel32(thunkOffset(function) + 5, kJmpRel32, reinterpret_cast<std::uintptr_t>(&hostSiteCommon));
    }
    for (const HostLayout& l : kLayouts) {
        // Each site: call <its host function>; ret. The ret takes the site
        // runner back once the host function has returned past the call.
        for (int site = 0; site < kSiteCount; ++site) {
            const std::uintptr_t function = hostImageBase() + thunkOffset(functionNumber(l, site));
            putRel32(l.sites[site], kCallRel32, function);
            at(l.sites[site])[5] = kRet;
        }
        putRel32(l.lookupRoutine, kJmpRel32, reinterpret_cast<std::uintptr_t>(&hostLookupRoutine));
        scriptThreadVariable(l) = ownScriptThread;
    }
    bool protectedAll = protectCode(kFunctionThunksOffset);
    for (const HostLayout& l : kLayouts) {
        for (const std::uint32_t site : l.sites) protectedAll = protectCode(site) && protectedAll;
        protectedAll = protectCode(l.lookupRoutine) && protectedAll;
    }
    FlushInstructionCache(GetCurrentProcess(), region, kRegionSize);
    if (!protectedAll) std::fprintf(stderr, "testhost: cannot make the host code executable\n");
    return protectedAll;
}

bool setSiteOpcode(const HostLayout& layout, int site, std::uint8_t opcode) {
    std::uint8_t* code = at(layout.sites[site]);
    DWORD previous = 0;
    if (!VirtualProtect(code, 1, PAGE_EXECUTE_READWRITE, &previous)) return false;
    code[0] = opcode;
    DWORD unused = 0;
    VirtualProtect(code, 1, previous, &unused);
    FlushInstructionCache(GetCurrentProcess(), code, 1);
    return true;
}

std::vector<std::uint8_t> regionBytes() { return {region, region + kRegionSize}; }
