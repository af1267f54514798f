#pragma once
// A driver's steering along the street grid. The route keeps to the streets,
// turning only at crossings; the vehicle follows it at the cruise speed,
// slows for corners and comes to a standstill at its end. The motion itself
// happens as the world steps (vehicle_motion.h): nothing jumps.
#include <vector>

#include "sim/world.h"

// Waypoints along the streets from `from` to the street point nearest `to`;
// first a short hop onto the nearest street when `from` is off the streets.
std::vector<Vec3> streetRoute(const Vec3& from, const Vec3& to);

// The vehicle's driver heads for `target` along the streets at up to
// `cruiseSpeed` metres per second. Called again every frame, it re-plans from
// where the vehicle is.
void driveAlongStreets(SimWorld& world, VehicleHandle vehicle, const Vec3& target, float cruiseSpeed);
// The driver brakes to a standstill where the vehicle goes.
void brakeVehicle(SimWorld& world, VehicleHandle vehicle);
