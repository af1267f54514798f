#pragma once
// The taxi job as the programs that run it on a simulated world see it: a
// fresh game session (the world attached as the job's host, through
// whichever seam the program links, see sim/commands/sim_host.h; the job's
// record as it is at load, its engines seeded; the host's game start run),
// the job's two listeners as the host runs them, and its record to read.
// The only place where the simulated host, the tools and the bench reach
// into the job.
#include <cstdint>

#include "sim/world/world.h"
#include "taxi/job_phase.h"
#include "taxi/mission_state.h"

struct JobSeeds {
    std::uint32_t job = 1;  // the search, companions, destinations and chatter
    std::uint32_t tip = 2;  // the tips
};

void startJobSession(SimWorld& world, JobSeeds seeds);
// Detaches the world: no command finds a handler any more.
void endJobSession();

// What the host's frame event runs: the job's frame.
void runJobFrame();
// What the host's game-start event runs.
void runGameStart();

// The job's record, to read.
const MissionState& jobRecord();
// The phase the job is in (asks the host, as the job's frame does).
JobPhase jobPhase();
