// Call sites are checked through the system's view of the address space
// (VirtualQuery), so that nothing is read before it is known to be there:
// the check itself never faults, whatever the executable holds.
#include "host/win/call_site_check.h"

#include <windows.h>

#include <cstring>

namespace {

// Protections under which code can be both read and executed. PAGE_GUARD
// on top of any of them makes the first touch fault.
constexpr DWORD kReadableCode = PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

// True when every byte of [address, address + size) is committed readable
// code and, unless `allocationBase` is 0, belongs to that one allocation (a
// loaded image is one allocation, whatever its sections).
bool isReadableCode(std::uintptr_t address, std::uintptr_t size, std::uintptr_t allocationBase) {
    const std::uintptr_t end = address + size;
    if (end < address) return false;  // would wrap past the top of the address space
    std::uintptr_t at = address;
    while (at < end) {
        MEMORY_BASIC_INFORMATION info{};
        if (VirtualQuery(reinterpret_cast<const void*>(at), &info, sizeof info) == 0) return false;
        if (info.State != MEM_COMMIT || (info.Protect & PAGE_GUARD) != 0 || (info.Protect & kReadableCode) == 0) {
            return false;
        }
        if (allocationBase != 0 && reinterpret_cast<std::uintptr_t>(info.AllocationBase) != allocationBase) {
            return false;
        }
        const std::uintptr_t regionEnd = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
        if (regionEnd <= at) return false;  // the last region of the address space, or a nonsensical answer
        at = regionEnd;
    }
    return true;
}

// The running process as the call-site rule asks about it.
struct ProcessView {
    std::uintptr_t imageBase;

    bool isImageCode(std::uintptr_t address, std::uintptr_t size) const {
        return isReadableCode(address, size, imageBase);
    }
    bool isCode(std::uintptr_t address) const { return isReadableCode(address, 1, 0); }
    std::uint8_t byteAt(std::uintptr_t address) const { return *reinterpret_cast<const std::uint8_t*>(address); }
    std::int32_t displacementAt(std::uintptr_t address) const {
        std::int32_t displacement = 0;
        std::memcpy(&displacement, reinterpret_cast<const void*>(address), sizeof displacement);
        return displacement;
    }
};

}  // namespace

CallSiteState checkCallSite(std::uintptr_t site, std::uintptr_t imageBase) {
    return judgeCallSite(site, ProcessView{imageBase});
}

std::uintptr_t callTarget(std::uintptr_t site) {
    return callTargetOf(site, ProcessView{0}.displacementAt(site + 1));
}

bool callSitesHookable(HostBuild build, std::uintptr_t imageBase) {
    for (int i = 0; i < kCallSiteCount; ++i) {
        const std::uintptr_t site = hostSiteAddressFor(build, imageBase, i);
        if (checkCallSite(site, imageBase) != CallSiteState::hookable) return false;
    }
    return true;
}
