/*
 * Resets the job's record and engines between attaching the world and running the game start, so
 * neither carries over from an earlier session.
 */
#include "sim/session/job_session.h"

#include "sim/commands/sim_host.h"
#include "taxi/mission_state.h"
#include "taxi/random_engines.h"
#include "taxi/tick.h"

void startJobSession(SimWorld& world, JobSeeds seeds) {
    attachSimHost(world);
    mission = MissionState{};
    jobRandom.seed(seeds.job);
    tipRandom.seed(seeds.tip);
    onGameStart();
}

void endJobSession() { detachSimHost(); }
