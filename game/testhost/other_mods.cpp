/*
 * Brings further DLLs into the process and returns what the caller needs of them: a module handle,
 * an exported function looked up by name, or null on failure. Nothing is unloaded here, so the
 * returned pointers stay usable. The checks on a later copy compare the host's state from before
 * and after the load.
 */
#include "testhost/other_mods.h"

#include <vector>

#include <fmt/format.h>

#include "testhost/host_calls.h"
#include "testhost/host_image.h"
#include "testhost/site_pass.h"
#include "testhost/sse_control.h"

namespace {
using ChainCallSites = bool (*)(const std::uintptr_t* sites, int count);
}  // namespace

ChainPasses chainThroughSecondMod(const HostLayout& layout) {
    HMODULE mod = LoadLibraryW(L"second-mod.dll");
    if (mod == nullptr) return nullptr;
    const auto chain = reinterpret_cast<ChainCallSites>(reinterpret_cast<void*>(GetProcAddress(mod, "chainCallSites")));
    const auto passes = reinterpret_cast<ChainPasses>(reinterpret_cast<void*>(GetProcAddress(mod, "chainPasses")));
    std::uintptr_t sites[kSiteCount];
    for (int site = 0; site < kSiteCount; ++site) sites[site] = siteAddress(layout, site);
    // Both exports must be found before the sites are touched, since the short-circuit keeps chain
    // from being called otherwise.
    if (chain == nullptr || passes == nullptr || !chain(sites, kSiteCount)) return nullptr;
    return passes;
}

HMODULE loadUnderSiteMxcsr(const wchar_t* name) {
    // The DLL's entry point runs inside LoadLibraryW on this thread and so sees siteMxcsr; the
    // saved value keeps that mode from leaking into the testhost's own code.
    const std::uint32_t own = mxcsr();
    setMxcsr(siteMxcsr);
    HMODULE module = LoadLibraryW(name);
    setMxcsr(own);
    return module;
}

void checkLaterCopy(Checks& checks, const wchar_t* name) {
    // Both snapshots have to precede the load, because the checks below judge it by difference.
    const std::uint32_t lookups = observed.lookups;
    const std::vector<std::uint8_t> image = regionBytes();
    HMODULE later = loadUnderSiteMxcsr(name);
    expect(checks, "a later copy of the plug-in loads", later != nullptr, fmt::format("error {}", GetLastError()));
    expect(checks, "a later copy issues no command as it loads", observed.lookups == lookups,
           fmt::format("{} commands", observed.lookups - lookups));
    expect(checks, "a later copy writes nothing of the host as it loads", regionBytes() == image);
}

RuntimeDllCalls loadRuntimeDll() {
    HMODULE runtime = LoadLibraryW(L"libgcc_s_dw2-1.dll");
    if (runtime == nullptr) return nullptr;
    return reinterpret_cast<RuntimeDllCalls>(reinterpret_cast<void*>(GetProcAddress(runtime, "runtimeDllCalls")));
}
