// `voruvoz-sim day`: the scripted day of fares against the natively linked job.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "sim/play/day_run.h"
#include "sim/play/day_script.h"
#include "sim/session/job_session.h"
#include "sim/world/world.h"
#include "taxi/tick.h"
#include "tools/voruvoz_sim/commands.h"
#include "tools/voruvoz_sim/options.h"
#include "trace/draw_trace.h"

int runDayCommand(int argc, char** argv) {
    std::uint32_t seed = 1;
    std::string tracePath;
    bool frameTimes = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            if (!parseNumber(arg, argv[++i], seed)) return 2;
        } else if (arg == "--trace" && i + 1 < argc) {
            tracePath = argv[++i];
        } else if (arg == "--frame-times") {
            frameTimes = true;
        } else {
            std::fprintf(stderr, "voruvoz-sim day: unknown option '%s'\n", argv[i]);
            return 2;
        }
    }
    std::ofstream trace;
    if (!tracePath.empty()) {
        trace.open(tracePath, std::ios::binary);
        if (!trace) {
            std::fprintf(stderr, "voruvoz-sim day: cannot write '%s'\n", tracePath.c_str());
            return 2;
        }
        writeTraceHeader(trace, "seed " + std::to_string(seed) + ", the job linked natively");
    }

    SimWorld world(seed);
    setUpDay(world);
    startJobSession(world, {seed, seed + 1});
    std::printf("voruvoz-sim: a day of fares, seed %u, the job linked natively\n", seed);

    DayRunOptions options;
    options.timeline = stdout;
    options.trace = tracePath.empty() ? nullptr : &trace;
    options.timeFrames = frameTimes;
    const DayOutcome outcome = runDay(world, onFrame, options);
    endJobSession();
    printDayEnd(stdout, outcome);
    return dayComplete(outcome) ? 0 : 1;
}
