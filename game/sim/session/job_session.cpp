/*
 * Runs the taxi job on a simulated world: starting attaches the world first, then resets the job's
 * record and runs its game start.
 */
#include "sim/session/job_session.h"

#include "sim/commands/sim_host.h"
#include "taxi/tick.h"

void startJobSession(SimWorld& world, JobSeeds seeds) {
    attachSimHost(world);
    resetMission(seeds.job, seeds.tip);
    onGameStart();
}

void endJobSession() { detachSimHost(); }

void runJobFrame() { onFrame(); }
void runGameStart() { onGameStart(); }

const MissionState& jobRecord() { return mission; }
JobPhase jobPhase() { return phaseOf(mission); }
