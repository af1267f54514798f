#pragma once
// Helpers for tests and scenarios: they put things into the world and change
// them the way the game itself would, outside the job's commands.
#include <cstdint>

#include "sim/world/world.h"

PedHandle spawnPed(SimWorld& world, Vec3 position, ModelId model);
VehicleHandle spawnVehicle(SimWorld& world, Vec3 position, float headingDegrees, ModelId model,
                           std::int32_t passengerSeats);

// Seats a ped on foot in a vehicle, at the wheel (kDriverSeat) or in a
// passenger seat. False, and nothing changes, when the seat is taken or does
// not exist.
bool seatPed(SimWorld& world, PedHandle ped, VehicleHandle vehicle, std::int32_t seat);
// Takes a ped out of its vehicle and stands it beside the vehicle.
void unseatPed(SimWorld& world, PedHandle ped);

// The player takes the wheel; whoever drove gets out.
void putPlayerInVehicle(SimWorld& world, VehicleHandle vehicle);
// The player gets out; the vehicle is left standing.
void playerLeaveVehicle(SimWorld& world);
// Puts the player's ped at a position on foot.
void movePlayerPed(SimWorld& world, Vec3 position);

void killPed(SimWorld& world, PedHandle ped);
// The ped disappears from the world: seats, groups and its blips lose it.
// The player's ped stays.
void removePed(SimWorld& world, PedHandle ped);
// The host clears a vehicle away: whoever sits in it is left standing beside
// where it was.
void removeVehicle(SimWorld& world, VehicleHandle vehicle);
void makeHostile(SimWorld& world, PedHandle ped);

void wreckVehicle(SimWorld& world, VehicleHandle vehicle);
void immobiliseVehicle(SimWorld& world, VehicleHandle vehicle);
// 0 to 6 stars.
void setWantedLevel(SimWorld& world, std::int32_t level);
