/*
 * Builds and changes a simulated world directly through ped and vehicle handles. Seating is
 * recorded twice, in the ped's vehicle and seat and in the vehicle's driver or passengerSeats
 * entry; seatPed and unseatPed write both sides together, and the functions that move or remove
 * occupants go through them. In these fields 0 means nobody or no vehicle. Functions given a
 * handle look it up first and change nothing when it finds nothing.
 */
#include "sim/world/world_helpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/world/city_map.h"
#include "sim/world/group_membership.h"

namespace {

constexpr float kDoorSideMetres = 2.0f;
constexpr std::int32_t kMostWantedStars = 6;

// A point beside a vehicle: right of it for a passenger, left for a driver.
Vec3 besideVehicle(const SimVehicle& vehicle, std::int32_t seat) {
    // Heading is in degrees, and (cos, sin) of it points to the vehicle's right. At heading 0 a
    // passenger lands 2 m towards +x; at heading 90 a driver lands 2 m towards -y.
    const float radians = vehicle.heading * std::numbers::pi_v<float> / 180.0f;
    const float side = seat == kDriverSeat ? -kDoorSideMetres : kDoorSideMetres;
    const float x = vehicle.position.x + std::cos(radians) * side;
    const float y = vehicle.position.y + std::sin(radians) * side;
    // The height comes from the ground at the new point, not from the vehicle, since the two can
    // differ on a slope.
    return {x, y, city::surfaceHeight(x, y)};
}

void stopDriving(SimVehicle& vehicle) {
    vehicle.speed = 0.0f;
    vehicle.drive = {};
}

}  // namespace

PedHandle spawnPed(SimWorld& world, Vec3 position, ModelId model) {
    const PedHandle handle = issueHandle(world);
    SimPed& ped = world.peds[handle];
    ped.position = position;
    ped.model = model;
    return handle;
}

VehicleHandle spawnVehicle(SimWorld& world, Vec3 position, float headingDegrees, ModelId model,
                           std::int32_t passengerSeats) {
    const VehicleHandle handle = issueHandle(world);
    SimVehicle& vehicle = world.vehicles[handle];
    vehicle.position = position;
    vehicle.heading = headingDegrees;
    vehicle.model = model;
    // A negative count becomes 0 seats. Seats start empty and are numbered from 0.
    vehicle.passengerSeats.assign(static_cast<std::size_t>(std::max(passengerSeats, 0)), 0);
    return handle;
}

bool seatPed(SimWorld& world, PedHandle handle, VehicleHandle vehicleHandle, std::int32_t seat) {
    SimPed* ped = findPed(world, handle);
    SimVehicle* vehicle = findVehicle(world, vehicleHandle);
    // A ped that already has a vehicle is refused, so it cannot hold two seats; callers unseat it
    // first.
    if (ped == nullptr || vehicle == nullptr || ped->vehicle != 0) return false;
    PedHandle* place = nullptr;
    if (seat == kDriverSeat) {
        place = &vehicle->driver;
    } else if (seat >= 0 && seat < std::ssize(vehicle->passengerSeats)) {
        place = &vehicle->passengerSeats[static_cast<std::size_t>(seat)];
    }
    // The pointer is still null for a seat number outside the vehicle: with three passenger seats,
    // 0 to 2 pass and 3 is refused.
    if (place == nullptr || *place != 0) return false;
    *place = handle;
    ped->vehicle = vehicleHandle;
    ped->seat = seat;
    ped->position = vehicle->position;
    ped->task = {};
    return true;
}

void unseatPed(SimWorld& world, PedHandle handle) {
    SimPed* ped = findPed(world, handle);
    if (ped == nullptr || ped->vehicle == 0) return;
    // If the vehicle no longer exists, the ped keeps its position and just loses its seat below.
    if (SimVehicle* vehicle = findVehicle(world, ped->vehicle)) {
        if (vehicle->driver == handle) vehicle->driver = 0;
        std::replace(vehicle->passengerSeats.begin(), vehicle->passengerSeats.end(), handle, PedHandle{0});
        // Reads the seat to choose the side, so it has to run before the seat is reset.
        ped->position = besideVehicle(*vehicle, ped->seat);
    }
    ped->vehicle = 0;
    ped->seat = 0;
}

void putPlayerInVehicle(SimWorld& world, VehicleHandle vehicleHandle) {
    SimVehicle* vehicle = findVehicle(world, vehicleHandle);
    if (vehicle == nullptr) return;
    // The player leaves first because seatPed refuses a seated ped. If the player was already
    // driving this vehicle, its wheel is now free and the next step is skipped.
    unseatPed(world, world.playerPed);
    if (vehicle->driver != 0) unseatPed(world, vehicle->driver);
    seatPed(world, world.playerPed, vehicleHandle, kDriverSeat);
}

void playerLeaveVehicle(SimWorld& world) {
    SimPed* player = findPed(world, world.playerPed);
    if (player == nullptr || player->vehicle == 0) return;
    // Stopping comes first, as unseatPed clears the link to the vehicle. It also stops when the
    // player was a passenger.
    if (SimVehicle* vehicle = findVehicle(world, player->vehicle)) stopDriving(*vehicle);
    unseatPed(world, world.playerPed);
}

void movePlayerPed(SimWorld& world, Vec3 position) {
    playerLeaveVehicle(world);
    // Set after leaving, so it replaces the spot beside the vehicle that unseatPed chose.
    if (SimPed* player = findPed(world, world.playerPed)) player->position = position;
}

// The ped stays in the world and keeps its seat; removePed is what takes it out.
void killPed(SimWorld& world, PedHandle handle) {
    SimPed* ped = findPed(world, handle);
    if (ped == nullptr) return;
    ped->dead = true;
    ped->task = {};
    ped->lookingAt = 0;
}

void removePed(SimWorld& world, PedHandle handle) {
    if (handle == world.playerPed || findPed(world, handle) == nullptr) return;
    // Must precede the erase, because unseatPed returns early for a ped it cannot find and the
    // seat would keep a stale handle.
    unseatPed(world, handle);
    leaveGroup(world, handle);
    std::erase_if(world.blips, [handle](const auto& entry) { return entry.second.ped == handle; });
    world.peds.erase(handle);
}

void removeVehicle(SimWorld& world, VehicleHandle handle) {
    const SimVehicle* vehicle = findVehicle(world, handle);
    if (vehicle == nullptr) return;
    // A copy, because unseatPed writes zeros into the vehicle's own list during the loop.
    std::vector<PedHandle> occupants = vehicle->passengerSeats;
    occupants.push_back(vehicle->driver);
    for (const PedHandle ped : occupants) unseatPed(world, ped);
    // Erased last: unseatPed needs the vehicle to place its occupants.
    world.vehicles.erase(handle);
}

void makeHostile(SimWorld& world, PedHandle handle) {
    if (SimPed* ped = findPed(world, handle)) ped->hostileToPlayer = true;
}

// Occupants stay seated in the wreck.
void wreckVehicle(SimWorld& world, VehicleHandle handle) {
    SimVehicle* vehicle = findVehicle(world, handle);
    if (vehicle == nullptr) return;
    vehicle->wrecked = true;
    vehicle->health = 0;
    stopDriving(*vehicle);
}

void immobiliseVehicle(SimWorld& world, VehicleHandle handle) {
    SimVehicle* vehicle = findVehicle(world, handle);
    if (vehicle == nullptr) return;
    vehicle->immobilised = true;
    stopDriving(*vehicle);
}

void setWantedLevel(SimWorld& world, std::int32_t level) {
    // Out-of-range levels are pulled to the nearest end: 9 becomes 6 and -1 becomes 0.
    world.wantedLevel = std::clamp(level, 0, kMostWantedStars);
}
