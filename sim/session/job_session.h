#pragma once
// A fresh game session of the taxi job on a simulated world, as a program
// that links the job natively starts one: the world attached as the job's
// host (through whichever seam the program links, see
// sim/commands/sim_host.h), the job's record as it is at load, its two random
// engines seeded, and the host's game start run. The only place where the
// simulated host reaches into the job.
#include <cstdint>

#include "sim/world/world.h"

struct JobSeeds {
    std::uint32_t job = 1;  // the search, companions, destinations and chatter
    std::uint32_t tip = 2;  // the tips
};

void startJobSession(SimWorld& world, JobSeeds seeds);
// Detaches the world: no command finds a handler any more.
void endJobSession();
