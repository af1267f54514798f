#pragma once
// The native build's host: the simulated world answers the job's commands
// and supplies the game clock.
#include "sim/world.h"

// From now on findNativeHandler answers from this world's handlers and the
// job's clock reads this world's clockMs.
void attachSimHost(SimWorld& world);
// Back to no host: no command finds a handler and the clock reads 0.
void detachSimHost();
