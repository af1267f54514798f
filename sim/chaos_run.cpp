/*
 * Plays frames of a job in a simulated world while chaos bends the answers to its commands, and
 * gathers violations in run.checks. watchChaosRun installs the hooks and playChaosFrame then steps
 * the world, runs the job, checks the result and lets the player act. The hooks hold a reference
 * to the run, so it must outlive them.
 */
#include "sim/chaos_run.h"

#include <random>

namespace {
constexpr std::int32_t kQuitKey = 14;  // Backspace
}  // namespace

void watchChaosRun(ChaosRun& run, SimWorld& world) {
    world.commandAnswered = [&run](SimWorld& w, const CommandCall& call, NativeCallContext& ctx) {
        chaosBendAnswer(run.chaos, w, call, ctx);
        watchAnswered(run.checks, w, call, ctx);
    };
    world.commandUnanswered = [&run](SimWorld& w, NativeHash hash) { watchUnanswered(run.checks, w, hash); };
}

void playChaosFrame(ChaosRun& run, SimWorld& world, const JobListeners& job) {
    const std::size_t violationsBefore = run.checks.violations.size();
    const std::uint32_t frameMs =
        std::uniform_int_distribution<std::uint32_t>(run.shortestFrameMs, run.longestFrameMs)(run.chaos.random);
    beginFrame(world, frameMs);
    if (chaosBeforeJob(run.chaos, world, run.pilot)) {
        job.onGameStart();
        watchGameStart(run.checks);
    }
    job.onFrame();
    checkFrame(run.checks, world);
    // With 3 violations before the frame and 5 after, entries 3 and 4 get the suffix, and older
    // ones keep their text.
    if (run.checks.violations.size() > violationsBefore) {
        const std::string inForce = describeFaultsInForce(run.chaos);
        for (std::size_t i = violationsBefore; i < run.checks.violations.size() && !inForce.empty(); ++i) {
            run.checks.violations[i].what += " (in force: " + inForce + ")";
        }
    }
    playChaosPlayer(run.chaos, run.pilot, world);
    // A fare that never ends is reported once; then the player gives it up.
    if (run.checks.fareOverdue) world.keysDown.insert(kQuitKey);
}
