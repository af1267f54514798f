/*
 * Holds the host image against snapshots taken earlier in the run and reports each result through
 * expect. The caller passes in the snapshots, except in checkThreadNotifications, which takes its
 * own. The comparisons over bytes, pages and memory regions keep only the first mismatch, while
 * the patched sites are reported one by one. pluginImageBegin and pluginImageEnd must already hold
 * the loaded plug-in's range, which loadPluginChecked sets right after loading.
 */
#include "testhost/image_checks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "testhost/host_calls.h"
#include "testhost/host_image.h"
#include "testhost/x86_code.h"

namespace {

// Turns an index into the region's bytes into an offset from the image base, the form the layout
// tables use: index 0 gives 0x1000.
std::uintptr_t regionOffset(std::size_t index) { return regionBegin() - hostImageBase() + index; }

bool insideSite(const HostLayout* hooked, std::uintptr_t offset) {
    if (hooked == nullptr) return false;
    for (const std::uint32_t site : hooked->sites) {
        // Covers the call alone: for the site at 0x21601 that is 0x21601 to 0x21605, so a change
        // to the ret at 0x21606 still fails.
        if (offset >= site && offset < site + kCallLength) return true;
    }
    return false;
}

bool isClockByte(std::uintptr_t offset) {
    // Looks at every build's clock, since a host of an unsupported version advances them all.
    for (const HostLayout& l : kLayouts) {
        if (offset >= l.clockMs && offset < l.clockMs + 4) return true;
    }
    return false;
}

DWORD WINAPI quietThread(LPVOID) { return 0; }

}  // namespace

void checkImageWrites(Checks& checks, std::string_view name, const std::vector<std::uint8_t>& before,
                      const HostLayout* hooked, bool clocksMove) {
    const std::vector<std::uint8_t> now = regionBytes();
    std::string failure;
    for (std::size_t i = 0; i < now.size() && failure.empty(); ++i) {
        const std::uintptr_t offset = regionOffset(i);
        if (now[i] != before[i] && !insideSite(hooked, offset) && !(clocksMove && isClockByte(offset))) {
            failure = fmt::format("byte at +{:#x} changed from {:#04x} to {:#04x}", offset, before[i], now[i]);
        }
    }
    expect(checks, name, failure.empty(), failure);
}

void checkPatchedSites(Checks& checks, const HostLayout& hooked) {
    std::vector<std::uintptr_t> targets;
    for (int site = 0; site < kSiteCount; ++site) {
        const auto* code = reinterpret_cast<const std::uint8_t*>(siteAddress(hooked, site));
        std::int32_t displacement = 0;
        std::memcpy(&displacement, code + 1, 4);
        // The displacement counts from the end of the call, and a negative one wraps to the right
        // address in 32-bit arithmetic.
        const std::uintptr_t target = siteAddress(hooked, site) + kCallLength + displacement;
        const bool distinct = std::find(targets.begin(), targets.end(), target) == targets.end();
        targets.push_back(target);
        expect(checks, "each site calls its own callback inside the plug-in",
               code[0] == kCallRel32 && target >= pluginImageBegin && target < pluginImageEnd && distinct,
               fmt::format("{} at +{:#x}: {:#04x}, target {:#x}", siteName(site), hooked.sites[site], code[0], target));
    }
}

void checkProtections(Checks& checks, const std::vector<DWORD>& before) {
    const std::vector<DWORD> now = pageProtections(regionBegin(), regionEnd());
    std::string failure;
    // A failure set here also keeps the loop from running, so before is never indexed past its
    // end.
    if (now.size() != before.size()) failure = "the region's pages could not all be queried";
    for (std::size_t page = 0; page < now.size() && failure.empty(); ++page) {
        if (!noMorePermissive(before[page], now[page])) {
            failure = fmt::format("page +{:#x}: {:#x} became {:#x}", regionOffset(page * 0x1000), before[page], now[page]);
        }
    }
    expect(checks, "no host page is more permissive than before", failure.empty(), failure);
}

void checkNoWritableCode(Checks& checks, const std::vector<MemoryRegion>& before) {
    std::string failure;
    for (const MemoryRegion& r : writableCodeRegions()) {
        // An old region must match in both base and size, so one that has grown counts as new.
        const bool old = std::any_of(before.begin(), before.end(),
                                     [&](const MemoryRegion& b) { return b.base == r.base && b.size == r.size; });
        // Overlap with the plug-in fails even for a region that was there before.
        const bool plugin = r.base < pluginImageEnd && r.base + r.size > pluginImageBegin;
        if ((!old || plugin) && failure.empty()) {
            failure = fmt::format("{:#x}+{:#x} protection {:#x}", r.base, r.size, r.protect);
        }
    }
    expect(checks, "no new writable and executable memory", failure.empty(), failure);
}

void checkThreadNotifications(Checks& checks) {
    const std::vector<std::uint8_t> before = regionBytes();
    HANDLE thread = CreateThread(nullptr, 0, quietThread, nullptr, 0, nullptr);
    expect(checks, "a thread starts and ends beside the plug-in", thread != nullptr);
    if (thread != nullptr) {
        // The thread's handle is signalled only after its detach notifications have run, so the
        // comparison below covers both attach and detach.
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    expect(checks, "thread attach and detach leave the host image alone", regionBytes() == before);
}
