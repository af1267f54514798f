/*
 * Plays a scripted day against the plug-in and turns the result into an exit code: 0 for a
 * complete day, 1 for an incomplete one, 2 when the run cannot start. The host layout comes from
 * the executable's own file version, and everything after that uses the sites and clock of that
 * one build. The image is laid out and the world attached before the plug-in loads; the game-start
 * site then runs once, and runDay drives the other sites through a callback.
 */
#include "testhost/day_play.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "sim/commands/command_table.h"
#include "sim/play/day_options.h"
#include "sim/play/day_run.h"
#include "sim/play/day_script.h"
#include "sim/world/world.h"
#include "testhost/host_calls.h"
#include "testhost/host_image.h"
#include "testhost/own_version.h"
#include "trace/draw_trace.h"

namespace {

const HostLayout* supportedLayout() {
    const auto version = ownFileVersion();
    // An executable without a file version gives null too, which playDayCommand reports as an
    // unsupported build.
    return version ? layoutFor(*version) : nullptr;
}

// Runs one call site the way the host's code reaches it; the functions after
// a site get a host object in ECX.
void runSite(const HostLayout& layout, int site) {
    std::uint32_t hostObject[8] = {};
    GeneralRegisters load{};
    // The object lives on this stack frame, so the pointer in ECX is good only until the site
    // returns.
    if (isAfterSite(site)) load.ecx = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hostObject));
    executeSite(siteAddress(layout, site), &load, 0);
}

}  // namespace

int playDayCommand(int argc, char** argv) {
    DayOptions options;
    if (std::string error; !parseDayOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "testhost day: %s\nusage: testhost day %s\n", error.c_str(), kDayUsage);
        return 2;
    }
    const HostLayout* layout = supportedLayout();
    if (layout == nullptr) {
        std::fprintf(stderr, "testhost day: this executable is no supported host build (%s)\n",
                     layoutVersionsText().c_str());
        return 2;
    }
    std::ofstream trace;
    if (!options.tracePath.empty()) {
        trace.open(options.tracePath, std::ios::binary);
        if (!trace) {
            std::fprintf(stderr, "testhost day: cannot write '%s'\n", options.tracePath.c_str());
            return 2;
        }
        writeTraceHeader(trace, "seed " + std::to_string(options.seed) + ", voruvoz.dll in the replacement host " +
                                    std::to_string(buildNumber(*layout)) + " under Wine");
    }
    if (!prepareHostImage()) return 2;

    SimWorld world(options.seed);
    setUpDay(world);
    // Must come before the load, because the plug-in already issues commands while loading and
    // this world answers them.
    attachWorld(&world);
    runningLayout = layout;
    clockVariable(*layout) = world.clockMs;
    if (LoadLibraryW(L"voruvoz.dll") == nullptr) {
        std::fprintf(stderr, "testhost day: voruvoz.dll does not load (error %lu)\n", GetLastError());
        return 2;
    }
    std::printf("testhost %d: voruvoz.dll loaded; a day of fares, seed %u, %u fps%s\n", buildNumber(*layout),
                options.seed, options.fps, options.hitches ? " with hitches" : "");
    // Empties the buffer before plug-in code runs, so the line survives if a site ends the
    // process.
    std::fflush(stdout);
    runSite(*layout, kGameStartSite);

    DayRunOptions run;
    run.seed = options.seed;
    run.fps = options.fps;
    run.hitches = options.hitches;
    run.timeline = stdout;
    run.trace = options.tracePath.empty() ? nullptr : &trace;
    run.timeFrames = options.frameTimes;
    const DayOutcome outcome = runDay(
        world,
        [&] {
            // The plug-in reads the host's variable, not the world, so the time is copied before
            // the sites run.
            clockVariable(*layout) = world.clockMs;
            for (int site = 0; site < kSiteCount; ++site) {
                // Skips site 7, which has already run, leaving 0 to 6 in order.
                if (site != kGameStartSite) runSite(*layout, site);
            }
        },
        run);
    // The world is a local, so it is detached before it goes out of scope.
    attachWorld(nullptr);
    printDayEnd(stdout, outcome);
    return dayComplete(outcome) ? 0 : 1;
}
