#pragma once
// The seam in a natively linked program: the simulated world answers the
// job's commands (findNativeHandler) and supplies its game clock. Two
// programs answer it their own way: sim_host.cpp here (the tests and the
// tools) and bench/bench_host.cpp (the benchmark, which keeps the host's
// work apart from the job's). The plug-in reaches the real host instead.
#include "sim/world/world.h"

// From now on findNativeHandler answers from this world's handlers and the
// job's clock reads this world's clockMs.
void attachSimHost(SimWorld& world);
// Back to no host: no command finds a handler and the clock reads 0.
void detachSimHost();
