// The job played on a host that injects every fault kind keeps its promises:
// the host's checks find nothing over a run of fares that end in every way.
#include <gtest/gtest.h>

#include "sim/session/job_session.h"
#include "sim/soak/chaos_run.h"
#include "taxi/tick.h"

namespace {

// Two seeds, at the slowest frame rates, whose frames cover the most game
// time; the soak itself runs every rate.
TEST(ChaosSoak, EveryFaultKindAndNoBrokenPromise) {
    for (const std::uint32_t seed : {1u, 2u}) {
        const std::uint32_t fps = kFrameRates[seed - 1];
        SimWorld world(seed);
        ChaosRun run;
        startChaosRun(run, world, everyFault(), seed + 2, fps);
        startJobSession(world, {seed, seed + 1});
        while (run.checks.gameMs < 4 * 3'600'000 && faresEnded(run.checks) < 40) {
            playChaosFrame(run, world, {onFrame, onGameStart});
        }
        endJobSession();
        world.commandAnswered = nullptr;
        world.commandUnanswered = nullptr;

        for (const Violation& v : run.checks.violations) ADD_FAILURE() << fps << " fps, frame " << v.frame << ": " << v.what;
        EXPECT_EQ(faresEnded(run.checks), 40u) << fps << " fps";
        for (const std::uint32_t ended : run.checks.faresEnded) EXPECT_GT(ended, 0u) << "paid, lost and abandoned";
    }
}

// A player who walks off in the run's very first frame, before the driver
// has steered once, gets back into the taxi and goes on ending fares.
TEST(ChaosSoak, ALeaveInTheFirstFrameDoesNotStrandTheDriver) {
    constexpr auto kLeave = static_cast<std::size_t>(FaultKind::leave);
    SimWorld world(1);
    ChaosRun run;
    ChaosSettings leaveAtOnce;
    leaveAtOnce.rates[kLeave] = 1.0;
    startChaosRun(run, world, leaveAtOnce, 3);
    startJobSession(world, {1, 2});
    playChaosFrame(run, world, {onFrame, onGameStart});
    ASSERT_EQ(run.chaos.injected[kLeave], 1u) << "the player left in the first frame";
    run.chaos.settings = ChaosSettings{};
    while (run.checks.gameMs < 3'600'000 && faresEnded(run.checks) < 2) {
        playChaosFrame(run, world, {onFrame, onGameStart});
    }
    endJobSession();
    world.commandAnswered = nullptr;
    world.commandUnanswered = nullptr;

    EXPECT_EQ(faresEnded(run.checks), 2u);
    EXPECT_TRUE(run.checks.violations.empty());
}

}  // namespace
