/*
 * Writes the machine code and variables of both builds into the reserved region, so that a plug-in
 * finds them at the offsets it expects. A site calls its thunk, the thunk pushes its function
 * number and jumps to hostSiteCommon, and the ret behind the call leads back to the site runner.
 * prepareHostImage has to run before any site is entered, and it leaves the code pages read-only,
 * which is why setSiteOpcode reopens a page for its one byte.
 */
#include "testhost/host_image.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "testhost/host_calls.h"
#include "testhost/host_region.h"
#include "testhost/x86_code.h"

// Offsets count from the image base.
const HostLayout kLayout1070 = {
    1070,
    {0x21601, 0x4ADB38, 0x4ADA9D, 0x46AFA8, 0x7FE9C6, 0x3C4002, 0x52C4C2, 0x3B2E27},
    0x1A76D0,
    0x1449AE0,
    0xDDDE74,
};
const HostLayout kLayout1080 = {
    1080,
    {0x95141, 0x770748, 0x7706AD, 0x60E1C8, 0x652C26, 0x46A802, 0x694232, 0x456C27},
    0x226AF0,
    0x1394FB4,
    0xCFCB6C,
};

namespace {

// The host functions the sites call: one small thunk each, on the region's
// first page, clear of every build's offsets.
constexpr std::uint32_t kFunctionThunksOffset = 0x1000;
// A thunk takes 10 bytes, a 5-byte push and a 5-byte jmp; sixteen of them fill 256 bytes, so one
// page holds them all.
constexpr std::uint32_t kFunctionThunkStride = 16;

constexpr std::uint8_t kPushImm32 = 0x68;
constexpr std::uint8_t kRet = 0xC3;

std::uint8_t* const region = hostRegion;
constexpr std::uint32_t kRegionSize = sizeof hostRegion;

// Only the address matters here: it marks the host's thread as current.
alignas(16) std::uint8_t ownScriptThread[256];

// The order must match functionNumber: 1070 owns functions 0 to 7, 1080 owns 8 to 15.
const HostLayout* const kLayouts[] = {&kLayout1070, &kLayout1080};

// Turns an image offset into a pointer, so 0x1000 is the region's first byte. It checks no bounds;
// prepareHostImage passes the layouts' offsets through fitsRegion first.
std::uint8_t* at(std::uint32_t offset) { return region + (offset - kRegionOffset); }

// The displacement counts from the end of the 5-byte instruction. A call at 0x21601 to the thunk
// at 0x1000 stores 0x1000 - 0x21606 = -0x20606.
void putRel32(std::uint32_t offset, std::uint8_t opcode, std::uintptr_t target) {
    std::uint8_t* code = at(offset);
    code[0] = opcode;
    const auto displacement = static_cast<std::int32_t>(target - (hostImageBase() + offset + 5));
    std::memcpy(code + 1, &displacement, 4);
}

std::uint32_t thunkOffset(int function) { return kFunctionThunksOffset + kFunctionThunkStride * function; }

// Every host address lies past the thunks' page and leaves room for the
// longest thing written there (a site's call and ret).
bool fitsRegion(std::uint32_t offset) {
    constexpr std::uint32_t kLongestWrite = 6;
    if (offset >= kFunctionThunksOffset + kPageSize && offset + kLongestWrite <= kRegionEndOffset) return true;
    std::fprintf(stderr, "testhost: host offset %#x lies outside the reserved region\n", offset);
    return false;
}

bool protectCode(std::uint32_t offset) {
    DWORD previous = 0;
    // Rounds down to the page start and protects that page alone, so code at the offset must not
    // run into the next page. Sites sharing a page just set it again.
    return VirtualProtect(at(offset & ~(kPageSize - 1)), kPageSize, PAGE_EXECUTE_READ, &previous) != 0;
}

}  // namespace

std::uintptr_t hostImageBase() { return reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr)); }
std::uintptr_t regionBegin() { return reinterpret_cast<std::uintptr_t>(region); }
std::uintptr_t regionEnd() { return regionBegin() + kRegionSize; }

std::uintptr_t siteAddress(const HostLayout& layout, int site) { return hostImageBase() + layout.sites[site]; }
// Volatile, because code in another module also uses this memory and each access must really
// happen.
volatile std::uint32_t& clockVariable(const HostLayout& layout) {
    return *reinterpret_cast<volatile std::uint32_t*>(at(layout.clockMs));
}
void* volatile& scriptThreadVariable(const HostLayout& layout) {
    return *reinterpret_cast<void* volatile*>(at(layout.currentScriptThread));
}
void* hostScriptThread() { return ownScriptThread; }

// All checks come before the first write, so a bad layout leaves the region untouched. Call it
// once: a second call would write to pages that are read-only by then.
bool prepareHostImage() {
    if (regionBegin() != hostImageBase() + kRegionOffset) {
        std::fprintf(stderr, "testhost: the reserved region is not the image's first section\n");
        return false;
    }
    for (const HostLayout* l : kLayouts) {
        for (const std::uint32_t offset : {l->lookupRoutine, l->currentScriptThread, l->clockMs}) {
            if (!fitsRegion(offset)) return false;
        }
        for (const std::uint32_t site : l->sites) {
            if (!fitsRegion(site)) return false;
        }
    }
    // Host function n: push n; jmp hostSiteCommon. The common part tells
    // the functions apart by n.
    for (int layout = 0; layout < 2; ++layout) {
        for (int site = 0; site < kSiteCount; ++site) {
            const int function = layout * kSiteCount + site;
            std::uint8_t* thunk = at(thunkOffset(function));
            thunk[0] = kPushImm32;
            const auto value = static_cast<std::uint32_t>(function);
            std::memcpy(thunk + 1, &value, 4);
            // The jmp starts 5 bytes in, right after the push.
            putRel32(thunkOffset(function) + 5, kJmpRel32, reinterpret_cast<std::uintptr_t>(&hostSiteCommon));
        }
    }
    for (int layout = 0; layout < 2; ++layout) {
        const HostLayout& l = *kLayouts[layout];
        // Each site: call <its host function>; ret. The ret takes the site
        // runner back once the host function has returned past the call.
        for (int site = 0; site < kSiteCount; ++site) {
            // Numbered as in the loop above: site 2 of build 1080 is function 10, with its thunk
            // at 0x10A0.
            const std::uintptr_t function = hostImageBase() + thunkOffset(layout * kSiteCount + site);
            putRel32(l.sites[site], kCallRel32, function);
            at(l.sites[site])[5] = kRet;
        }
        // A jump rather than a call, so hostLookupRoutine returns straight to whoever called the
        // lookup.
        putRel32(l.lookupRoutine, kJmpRel32, reinterpret_cast<std::uintptr_t>(&hostLookupRoutine));
        scriptThreadVariable(l) = ownScriptThread;
    }
    bool protectedAll = protectCode(kFunctionThunksOffset);
    for (const HostLayout* l : kLayouts) {
        // protectCode stands first in the && so that it still runs for the remaining pages after
        // one has failed.
        for (const std::uint32_t site : l->sites) protectedAll = protectCode(site) && protectedAll;
        protectedAll = protectCode(l->lookupRoutine) && protectedAll;
    }
    // The code was written as data, so the processor must not run stale instructions.
    FlushInstructionCache(GetCurrentProcess(), region, kRegionSize);
    if (!protectedAll) std::fprintf(stderr, "testhost: cannot make the host code executable\n");
    return protectedAll;
}

bool setSiteOpcode(const HostLayout& layout, int site, std::uint8_t opcode) {
    std::uint8_t* code = at(layout.sites[site]);
    DWORD previous = 0;
    if (!VirtualProtect(code, 1, PAGE_EXECUTE_READWRITE, &previous)) return false;
    // Only the opcode changes; E8 and E9 measure the displacement alike, so the target stays the
    // same.
    code[0] = opcode;
    DWORD unused = 0;
    VirtualProtect(code, 1, previous, &unused);
    FlushInstructionCache(GetCurrentProcess(), code, 1);
    return true;
}

// Copies the whole region, about 21 MB, on each call.
std::vector<std::uint8_t> regionBytes() { return {region, region + kRegionSize}; }
