#pragma once
// How vehicles move over one step of the world.
#include "sim/world.h"

// A driven vehicle (StreetDrive engaged) follows its route, speeding up and
// braking within its limits; any other vehicle rolls on along its heading at
// its speed. Wrecked and immobilised vehicles stand. Returns the distance
// covered.
float moveVehicle(SimVehicle& vehicle, float seconds);

// Moves every vehicle, dirties it with the distance driven and carries its
// occupants along.
void stepVehicles(SimWorld& world, float seconds);
