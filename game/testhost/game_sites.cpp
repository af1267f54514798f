/*
 * Sets up the host around a simulated world and runs its call sites. loadPluginOn has to succeed
 * before the sites are run; from then on both site runners copy the world's clock into the host's
 * variable first, so plug-in code reads the current time.
 */
#include "testhost/game_sites.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "sim/commands/command_table.h"
#include "testhost/host_calls.h"
#include "testhost/host_image.h"
#include "testhost/other_mods.h"
#include "testhost/own_version.h"

namespace {

// Runs one call site the way the host's code reaches it; the functions after
// a site get a host object in ECX.
void runSite(const HostLayout& layout, int site) {
    // Zeroed storage on the stack that lasts for this one call; ECX holds its 32-bit address.
    std::uint32_t hostObject[8] = {};
    GeneralRegisters load{};
    if (isAfterSite(site)) load.ecx = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hostObject));
    executeSite(siteAddress(layout, site), &load, 0);
}

}  // namespace

const HostLayout* supportedBuild(const char* command) {
    const auto version = ownFileVersion();
    const HostLayout* layout = version ? layoutFor(*version) : nullptr;
    if (layout == nullptr) {
        std::fprintf(stderr, "testhost %s: this executable is no supported host build (%s)\n", command,
                     layoutVersionsText().c_str());
    }
    return layout;
}

bool loadPluginOn(SimWorld& world, const HostLayout& layout, const char* command) {
    if (!prepareHostImage()) return false;
    // World, layout and clock are in place before LoadLibraryW, because a DLL's start-up code runs
    // inside that call.
    attachWorld(&world);
    runningLayout = &layout;
    clockVariable(layout) = world.clockMs;
    if (LoadLibraryW(kPluginName) == nullptr) {
        std::fprintf(stderr, "testhost %s: voruvoz.dll does not load (error %lu)\n", command, GetLastError());
        return false;
    }
    return true;
}

void runGameStartSite(const HostLayout& layout, const SimWorld& world) {
    clockVariable(layout) = world.clockMs;
    runSite(layout, kGameStartSite);
}

void runFrameSites(const HostLayout& layout, const SimWorld& world) {
    clockVariable(layout) = world.clockMs;
    // Sites run in ascending number; the game-start site is skipped because it has its own runner.
    for (int site = 0; site < kSiteCount; ++site) {
        if (site != kGameStartSite) runSite(layout, site);
    }
}
