#pragma once
// How vehicles move over one step of the world.
#include "sim/world/world.h"

// Moves every vehicle and carries its occupants along. A driven vehicle
// (StreetDrive engaged) follows its route, speeding up and braking within its
// limits; any other rolls on along its heading at its speed. Wrecked and
// immobilised vehicles stand. Dirt grows with the distance driven.
void stepVehicles(SimWorld& world, float seconds);
