#pragma once
// A chaos run's state in words, for a run that stalls: the job's phase as the
// player sees it, the fare the checks follow, the driver, and the faults in
// force.
#include <string>

#include "sim/soak/chaos_run.h"
#include "sim/world/world.h"

// One line, for instance: the job shows "Looking for passengers", no fare
// under way; the driver is on foot at (12, 30), 35 m from its taxi 4100,
// walking away.
std::string describeRunState(const ChaosRun& run, const SimWorld& world);
