/*
 * Plays a scripted day against the loaded plug-in. Options and the host build are settled first,
 * then the world is set up, the plug-in is loaded on it and the game-start site runs once; after
 * that runDay drives the frames and calls back to run the frame sites. The outcome decides the
 * exit status.
 */
#include "testhost/day_play.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "sim/commands/command_table.h"
#include "sim/play/day_options.h"
#include "sim/play/day_run.h"
#include "sim/play/day_script.h"
#include "sim/world/world.h"
#include "testhost/game_sites.h"
#include "testhost/host_image.h"
#include "trace/draw_trace.h"

int playDayCommand(int argc, char** argv) {
    DayOptions options;
    if (std::string error; !parseDayOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "testhost day: %s\nusage: testhost day %s\n", error.c_str(), kDayUsage);
        return 2;
    }
    const HostLayout* layout = supportedBuild("day");
    if (layout == nullptr) return 2;
    std::ofstream trace;
    if (!options.tracePath.empty()) {
        // Binary mode keeps Windows from turning line feeds into CR LF in the trace.
        trace.open(options.tracePath, std::ios::binary);
        if (!trace) {
            std::fprintf(stderr, "testhost day: cannot write '%s'\n", options.tracePath.c_str());
            return 2;
        }
        writeTraceHeader(trace, "seed " + std::to_string(options.seed) + ", voruvoz.dll in the replacement host " +
                                    std::to_string(buildNumber(*layout)) + " under Wine");
    }
    SimWorld world(options.seed);
    // The world is prepared before loading, since loadPluginOn already copies its clock to the
    // host.
    setUpDay(world);
    if (!loadPluginOn(world, *layout, "day")) return 2;
    std::printf("testhost %d: voruvoz.dll loaded; a day of fares, seed %u, %u fps%s\n", buildNumber(*layout),
                options.seed, options.fps, options.hitches ? " with hitches" : "");
    // Flushed so that this line is out even if the plug-in brings the process down later.
    std::fflush(stdout);
    runGameStartSite(*layout, world);

    DayRunOptions run;
    run.seed = options.seed;
    run.fps = options.fps;
    run.hitches = options.hitches;
    run.timeline = stdout;
    run.trace = options.tracePath.empty() ? nullptr : &trace;
    run.timeFrames = options.frameTimes;
    const DayOutcome outcome = runDay(world, [&] { runFrameSites(*layout, world); }, run);
    // The world is a local, so it is detached before it goes out of scope.
    attachWorld(nullptr);
    printDayEnd(stdout, outcome);
    return dayComplete(outcome) ? 0 : 1;
}
