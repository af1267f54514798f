#pragma once
// A driver's steering along the street grid. The route keeps to the streets,
// turning only at crossings; the vehicle follows it at the cruise speed,
// slows for corners and comes to a standstill at its end. The motion itself
// happens as the world steps (vehicle_motion.h): nothing jumps.
#include "sim/world/world.h"

// The vehicle's driver heads for the street point nearest `target`, along
// the streets at up to `cruiseSpeed` metres per second: first a short hop
// onto the nearest street when the vehicle is off the streets, then at most
// two turns. Called again every frame, it re-plans from where the vehicle is.
void driveAlongStreets(SimWorld& world, VehicleHandle vehicle, const Vec3& target, float cruiseSpeed);
// The driver brakes to a standstill where the vehicle goes.
void brakeVehicle(SimWorld& world, VehicleHandle vehicle);
