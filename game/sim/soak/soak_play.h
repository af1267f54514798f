#pragma once
// A whole soak as a program plays it, whichever way the job is linked: the
// fares played until enough have ended, progress on stderr, and the report
// on stdout (fares passed and failed, each violation with its frame and
// fare, the faults fired, a stalled run's state, the fares per second).
#include <string_view>

#include "sim/soak/chaos_run.h"
#include "sim/soak/soak_options.h"
#include "sim/world/world.h"

// Plays on `world`, which startChaosRun has set up for `run` and whose job
// the caller has started, until options.fares fares have ended (and a traced
// fare is over) or the run stalls. `who` opens the report and any message
// ("voruvoz-sim soak"). Returns the exit status: 0 when every frame held, 1
// on a violation, a stall or (when asked) a fault kind never injected, 2
// when the trace cannot be written.
int playSoak(SimWorld& world, ChaosRun& run, const JobListeners& job, const SoakOptions& options,
             std::string_view who);
