// `voruvoz-sim day`: the scripted day of fares against the natively linked job.
#include <cstdio>
#include <fstream>
#include <string>

#include "sim/play/day_options.h"
#include "sim/play/day_run.h"
#include "sim/play/day_script.h"
#include "sim/session/job_session.h"
#include "sim/world/world.h"
#include "voruvoz_sim/commands.h"
#include "voruvoz_sim/options.h"
#include "trace/draw_trace.h"

// Plays the scripted day in a simulated world, handing runDay the job's frame function to call.
// The options and the trace file are settled first, so a bad option or an unwritable trace exits
// with 2 before a world exists. After that the exit code is 0 for a complete day and 1 otherwise.
int runDayCommand(int argc, char** argv) {
    DayOptions options;
    if (std::string error; !parseDayOptions(argc, argv, options, error)) {
        optionError("day", error);
        return 2;
    }
    const std::uint32_t seed = options.seed;
    const std::string& tracePath = options.tracePath;
    // Declared out here because run.trace points at it until runDay returns.
    std::ofstream trace;
    if (!tracePath.empty()) {
        trace.open(tracePath, std::ios::binary);
        if (!trace) {
            std::fprintf(stderr, "voruvoz-sim day: cannot write the trace to '%s'\n", tracePath.c_str());
            return 2;
        }
        writeTraceHeader(trace, "seed " + std::to_string(seed) + ", the job linked natively");
    }

    SimWorld world(seed);
    setUpDay(world);
    // The session takes two seeds from the one option: 7 gives 7 and 8.
    startJobSession(world, {seed, seed + 1});
    std::printf("voruvoz-sim: a day of fares, seed %u, %u fps%s, the job linked natively\n", seed, options.fps,
                options.hitches ? " with hitches" : "");

    DayRunOptions run;
    run.seed = seed;
    run.fps = options.fps;
    run.hitches = options.hitches;
    run.timeline = stdout;
    // A null pointer tells the run that no trace was asked for.
    run.trace = tracePath.empty() ? nullptr : &trace;
    run.timeFrames = options.frameTimes;
    const DayOutcome outcome = runDay(world, runJobFrame, run);
    endJobSession();
    printDayEnd(stdout, outcome);
    return dayComplete(outcome) ? 0 : 1;
}
