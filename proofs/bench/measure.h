#pragma once
// Measured frames: the job's onFrame in a state the play has reached, with
// the host commands it issues, the allocations it makes and the time it takes.
#include <cstdint>

#include "bench/play.h"
#include "bench/scenarios.h"

struct FrameTotals {
    int frames = 0;
    std::uint64_t commands = 0;     // host commands issued
    std::uint64_t allocations = 0;  // heap allocations by the plug-in's code
    double seconds = 0.0;           // in onFrame, the simulated host's handlers included
};

// Plays `frames` more frames in the scenario's state. Throws when the job
// leaves the state.
FrameTotals measureFrames(Play& play, const Scenario& scenario, int frames);
