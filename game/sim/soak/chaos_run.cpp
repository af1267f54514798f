#include "sim/soak/chaos_run.h"

#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"

namespace {
// Fewer bystanders than the demo city keeps, as each costs time every frame,
// but close enough together that the search often finds companions.
constexpr int kAmbientPeds = 20;
constexpr float kSpawnRadiusMax = 100.0f;
constexpr std::int32_t kTaxiSeats = 3;
}  // namespace

void startChaosRun(ChaosRun& run, SimWorld& world, const ChaosSettings& faults, std::uint32_t seed,
                   std::uint32_t fps) {
    run.chaos = makeChaos(faults, seed, fps);
    run.clock = makeFrameClock(fps, false, seed);
    run.pilot.hands = makeHands(seed + 1);
    world.ambientPeds = kAmbientPeds;
    world.spawnRadiusMax = kSpawnRadiusMax;
    world.recordCommandCalls = false;
    world.commandAnswered = [&run](SimWorld& w, const CommandCall& call, NativeCallContext& ctx) {
        chaosBendAnswer(run.chaos, w, call, ctx);
        watchAnswered(run.checks, w, call, ctx);
    };
    world.commandUnanswered = [&run](SimWorld& w, NativeHash hash) { watchUnanswered(run.checks, w, hash); };
    const Vec3 start{0.0f, 20.0f, city::surfaceHeight(0.0f, 20.0f)};
    // The driver knows its taxi from the start: a walk in the very first
    // frame comes before the autopilot has driven it once.
    run.pilot.taxi = spawnVehicle(world, start, 0.0f, sim_models::kTaxis[0], kTaxiSeats);
    putPlayerInVehicle(world, run.pilot.taxi);
}

void playChaosFrame(ChaosRun& run, SimWorld& world, const JobListeners& job) {
    runChaosFrame(run, world, job);
    reactToChaosFrame(run, world);
}

void runChaosFrame(ChaosRun& run, SimWorld& world, const JobListeners& job) {
    const std::size_t violationsBefore = run.checks.violations.size();
    beginFrame(world, chaosFrameMs(run.chaos, world, run.pilot, nextFrameMs(run.clock)));
    if (chaosBeforeJob(run.chaos, world, run.pilot)) {
        job.onGameStart();
        watchGameStart(run.checks);
    }
    job.onFrame();
    checkFrame(run.checks, world);
    if (run.checks.violations.size() > violationsBefore) {
        const std::string inForce = describeFaultsInForce(run.chaos);
        for (std::size_t i = violationsBefore; i < run.checks.violations.size() && !inForce.empty(); ++i) {
            run.checks.violations[i].what += std::string(kFaultsInForceLead) + inForce + ")";
        }
    }
}

void reactToChaosFrame(ChaosRun& run, SimWorld& world) {
    playChaosPlayer(run.chaos, run.pilot, world);
    // A fare that drags on: the player leaves this taxi for another, which
    // also quits the job once the taxi is out of its leash.
    if (run.checks.fareOverdue && !run.overdueHandled) takeNewTaxi(run.chaos, world, run.pilot);
    run.overdueHandled = run.checks.fareOverdue;
}
