/*
 * Runs the chaos soak against the loaded plug-in: it prepares the world and the chaos run, loads
 * the plug-in, runs the game-start site once and hands playSoak two callbacks for the sites.
 */
#include "testhost/dll_soak.h"

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "sim/commands/command_table.h"
#include "sim/soak/chaos_run.h"
#include "sim/soak/soak_options.h"
#include "sim/soak/soak_play.h"
#include "sim/world/world.h"
#include "testhost/game_sites.h"
#include "testhost/host_image.h"

int playSoakCommand(int argc, char** argv) {
    SoakOptions options;
    if (std::string error; !parseSoakOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "testhost soak: %s\nusage: testhost soak %s\n", error.c_str(), kSoakUsage);
        return 2;
    }
    const HostLayout* layout = supportedBuild("soak");
    if (layout == nullptr) return 2;
    SimWorld world(options.seed);
    ChaosRun run;
    // The chaos run gets a different seed from the world's: with seed 5 the world uses 5 and the
    // run 7.
    startChaosRun(run, world, options.faults, options.seed + 2, options.fps);
    if (!loadPluginOn(world, *layout, "soak")) return 2;
    runGameStartSite(*layout, world);
    // Both callbacks capture locals by reference and are valid only within this call.
    const JobListeners sites{[&] { runFrameSites(*layout, world); }, [&] { runGameStartSite(*layout, world); }};
    const int status =
        playSoak(world, run, sites, options, fmt::format("testhost {} soak of voruvoz.dll", buildNumber(*layout)));
    attachWorld(nullptr);
    return status;
}
