#pragma once
// The ambient pedestrians around the player.
#include "sim/world/world.h"

// Removes the peds nobody keeps that are farther than the despawn radius from
// the player, then spawns peds on the pavements between the two spawn radii
// until `ambientPeds` peds nobody keeps are about. About a quarter of them wear
// one of the models the job refuses.
void keepAmbientPopulation(SimWorld& world);
