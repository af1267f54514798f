/*
 * Steps the simulated world, runs the job for one frame and sums what that run cost, checking
 * after each frame that the scenario still holds so that no other state's frames enter the
 * figures.
 */
#include "bench/measure.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include "bench/allocation_count.h"
#include "sim/session/job_session.h"

FrameTotals measureFrames(Play& play, const Scenario& scenario, int frames) {
    using Clock = std::chrono::steady_clock;
    FrameTotals totals;
    for (int frame = 0; frame < frames; ++frame) {
        stepWorld(play);
        const std::size_t allocationsBefore = countedAllocations();
        // Counting goes on before the clock starts and off after it stops, so neither switch is
        // timed.
        setAllocationCounting(true);
        const Clock::time_point start = Clock::now();
        runJobFrame();
        const Clock::time_point end = Clock::now();
        setAllocationCounting(false);
        // The counter runs on from frame to frame, so a frame's share is a difference.
        totals.allocations += countedAllocations() - allocationsBefore;
        totals.seconds += std::chrono::duration<double>(end - start).count();
        totals.commands += play.world.commandCount;
        ++totals.frames;
        afterFrame(play);
        if (!scenario.holds(play)) {
            throw std::runtime_error("the job left the " + std::string(scenario.name) + " state while measured");
        }
    }
    return totals;
}
