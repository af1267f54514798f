#pragma once
// The world played by hand: how the game moves a person at the keyboard.
// At the wheel the controls accelerate, brake (and, held on at a standstill,
// reverse) and steer the player's vehicle, which turns the more the faster it
// goes; on foot they walk the player on, step back and turn. The door gets
// the player out of the vehicle, or in at the wheel of the nearest one in
// reach. No collisions: vehicles and people pass through each other, and the
// player stays within reach of the city's outermost streets.
#include "sim/world/world.h"

// Vehicles and people within this distance of the player (metres) can be got into.
inline constexpr float kDoorReach = 6.0f;

// One step of the hand controls: sets the speed and heading of the vehicle the
// player drives (its motion follows in stepVehicles), or moves the player on
// foot. Called by beginFrame when the world is played by hand.
void stepHandControls(SimWorld& world, float seconds);

// The door control pressed: out of the vehicle the player sits in, or into
// the driver's seat of the nearest vehicle in reach that is not wrecked.
// False when there is none.
bool useVehicleDoor(SimWorld& world);
