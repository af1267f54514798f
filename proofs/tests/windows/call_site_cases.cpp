// The call-site check on sites laid out in this program's own image (two
// pages of code kept for them) and elsewhere. Each case is a few bytes of
// memory as a host executable, another mod or the system might leave them,
// and the state the check must give.
#include <windows.h>

#include <cstdint>
#include <cstring>

#include <fmt/format.h>

#include "host/win/call_site_check.h"
#include "tests/windows/binding_win_cases.h"

extern "C" {
extern std::uint8_t testSites[];  // two pages of this image's code, zero-filled
void siteTarget();                // a function of this image
}

asm(R"(
    .section .sitetst,"xr"
    .p2align 12
    .globl _testSites
_testSites:
    .space 0x2000
    .text
    .globl _siteTarget
_siteTarget:
    ret
)");

namespace {

constexpr std::uintptr_t kPageSize = 0x1000;
constexpr std::uintptr_t kSlotSize = 16;
constexpr std::uint8_t kJmpRel32 = 0xE9;
constexpr std::uint8_t kRet = 0xC3;
constexpr std::uintptr_t kNearNull = 0x10;  // in the never-mapped first pages of every process

// Code of this image, but data: a site there is not code.
std::uint8_t dataSite[kSlotSize];
// Writable data as a call target.
std::uint32_t dataTarget = 0;

// Writes `size` bytes at `at` whatever the page allows, then gives the page
// its protection back.
void writeCode(std::uintptr_t at, const std::uint8_t* bytes, std::size_t size) {
    DWORD previous = 0;
    VirtualProtect(reinterpret_cast<void*>(at), size, PAGE_EXECUTE_READWRITE, &previous);
    std::memcpy(reinterpret_cast<void*>(at), bytes, size);
    DWORD unused = 0;
    VirtualProtect(reinterpret_cast<void*>(at), size, previous, &unused);
    FlushInstructionCache(GetCurrentProcess(), reinterpret_cast<void*>(at), size);
}

// An instruction with a 32-bit displacement from its end: E8 call, E9 jmp.
void putRel32(std::uintptr_t at, std::uint8_t opcode, std::uintptr_t target) {
    std::uint8_t bytes[kCallLength] = {opcode};
    const auto displacement = static_cast<std::int32_t>(target - (at + kCallLength));
    std::memcpy(bytes + 1, &displacement, sizeof displacement);
    writeCode(at, bytes, sizeof bytes);
}

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
std::uintptr_t functionAddress(void (*f)()) { return reinterpret_cast<std::uintptr_t>(f); }

void expectState(Checks& checks, const char* name, std::uintptr_t site, std::uintptr_t imageBase,
                 CallSiteState expected) {
    const CallSiteState state = checkCallSite(site, imageBase);
    expect(checks, "the call-site check tells each kind of site", state == expected,
           fmt::format("{}: {}, expected {}", name, callSiteStateName(state), callSiteStateName(expected)));
}

}  // namespace

void checkCallSites(Checks& checks) {
    const std::uintptr_t image = address(GetModuleHandleW(nullptr));
    const std::uintptr_t sites = address(testSites);
    const auto slot = [&](int i) { return sites + kSlotSize * static_cast<std::uintptr_t>(i); };
    const std::uintptr_t kernelFunction =
        reinterpret_cast<std::uintptr_t>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount"));
    auto* const privateCode = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, kPageSize, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
    void* const reserved = VirtualAlloc(nullptr, kPageSize, MEM_RESERVE, PAGE_NOACCESS);
    void* const guarded = VirtualAlloc(nullptr, kPageSize, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READ | PAGE_GUARD);
    expect(checks, "memory is set aside for the sites",
           kernelFunction != 0 && privateCode != nullptr && reserved != nullptr && guarded != nullptr);
    if (kernelFunction == 0 || privateCode == nullptr || reserved == nullptr || guarded == nullptr) return;

    // A trampoline of a hooking library (ret), and a site beside it outside
    // the executable's image.
    privateCode[0] = kRet;
    putRel32(address(privateCode) + kSlotSize, kCallRel32, functionAddress(siteTarget));
    DWORD unused = 0;
    VirtualProtect(privateCode, kPageSize, PAGE_EXECUTE_READ, &unused);

    putRel32(slot(0), kCallRel32, functionAddress(siteTarget));
    putRel32(slot(1), kCallRel32, kernelFunction);
    putRel32(slot(2), kCallRel32, address(privateCode));
    putRel32(slot(3), kJmpRel32, functionAddress(siteTarget));
    // slot 4 stays zero-filled
    putRel32(slot(5), kCallRel32, address(&dataTarget));
    putRel32(slot(6), kCallRel32, address(reserved));
    putRel32(slot(7), kCallRel32, address(guarded));
    putRel32(slot(8), kCallRel32, kNearNull);
    dataSite[0] = kCallRel32;
    const auto toTarget = static_cast<std::int32_t>(functionAddress(siteTarget) - (address(dataSite) + kCallLength));
    std::memcpy(dataSite + 1, &toTarget, sizeof toTarget);

    struct SiteCase {
        const char* name;
        std::uintptr_t site;
        CallSiteState expected;
    };
    const SiteCase cases[] = {
        {"a call to a function of the executable", slot(0), CallSiteState::hookable},
        {"a call another mod chained to a module of its own", slot(1), CallSiteState::hookable},
        {"a call another mod chained to code it allocated", slot(2), CallSiteState::hookable},
        {"a jump where the build has a call", slot(3), CallSiteState::notACall},
        {"zero bytes where the build has a call", slot(4), CallSiteState::notACall},
        {"a call into writable data", slot(5), CallSiteState::targetNotCode},
        {"a call into reserved memory", slot(6), CallSiteState::targetNotCode},
        {"a call into a guard page", slot(7), CallSiteState::targetNotCode},
        {"a call near address 0", slot(8), CallSiteState::targetNotCode},
        {"a call in the executable's data", address(dataSite), CallSiteState::notImageCode},
        {"a call in code outside the executable", address(privateCode) + kSlotSize, CallSiteState::notImageCode},
        {"address 0, an unsupported build's site", 0, CallSiteState::notImageCode},
    };
    for (const SiteCase& c : cases) expectState(checks, c.name, c.site, image, c.expected);

    // A site whose five bytes cross into the next page: code as long as that
    // page is code too.
    const std::uintptr_t straddling = sites + kPageSize - 2;
    putRel32(straddling, kCallRel32, functionAddress(siteTarget));
    expectState(checks, "a call across two pages of code", straddling, image, CallSiteState::hookable);
    VirtualProtect(reinterpret_cast<void*>(sites + kPageSize), kPageSize, PAGE_READONLY, &unused);
    expectState(checks, "a call whose displacement runs into a page that is not code", straddling, image,
                CallSiteState::notImageCode);
    VirtualProtect(reinterpret_cast<void*>(sites + kPageSize), kPageSize, PAGE_EXECUTE_READ, &unused);

    VirtualFree(privateCode, 0, MEM_RELEASE);
    VirtualFree(reserved, 0, MEM_RELEASE);
    VirtualFree(guarded, 0, MEM_RELEASE);
}
