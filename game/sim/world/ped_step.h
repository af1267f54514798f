#pragma once
// How peds carry out their orders over one step of the world.
#include "sim/world/world.h"

// Peds on foot carry out their tasks: face a ped, follow a leader until the
// order lapses, or walk to a vehicle and take the ordered seat once close,
// the vehicle nearly standing and the seat free (otherwise they wait by it).
// Passengers nobody keeps get out of a vehicle once it stands.
void stepPeds(SimWorld& world, float seconds);
