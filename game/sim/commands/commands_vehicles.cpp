// Vehicle queries. A vehicle handle that does not exist makes a query false
// and leaves outputs untouched.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/commands/command_slots.h"
#include "sim/commands/commands.h"

namespace sim_commands {
namespace {

SimVehicle* vehicleArg(SimWorld& world, const NativeCallContext& ctx) { return findVehicle(world, argInt(ctx, 0)); }

// Writes one value taken from the vehicle to the output of slot 1. T is named by the caller and
// fixes the type written, whatever the lambda returns. For an unknown handle read is not called,
// so it can take a reference.
template <class T, class Read>
void writeVehicleValue(SimWorld& world, NativeCallContext& ctx, Read read) {
    if (const SimVehicle* vehicle = vehicleArg(world, ctx)) writeOutput<T>(ctx, 1, read(*vehicle));
}

}  // namespace

void GetVehicleDriver(SimWorld& world, NativeCallContext& ctx) {
    writeVehicleValue<PedHandle>(world, ctx, [](const SimVehicle& v) { return v.driver; });
}

void GetVehicleModel(SimWorld& world, NativeCallContext& ctx) {
    writeVehicleValue<ModelId>(world, ctx, [](const SimVehicle& v) { return v.model; });
}

void GetVehicleCoordinates(SimWorld& world, NativeCallContext& ctx) {
    // Three outputs are filled here, so writeVehicleValue, which serves slot 1 alone, does not
    // fit.
    const SimVehicle* vehicle = vehicleArg(world, ctx);
    if (vehicle == nullptr) return;
    writeOutput<float>(ctx, 1, vehicle->position.x);
    writeOutput<float>(ctx, 2, vehicle->position.y);
    writeOutput<float>(ctx, 3, vehicle->position.z);
}

// Metres per second, whichever way the vehicle rolls.
void GetVehicleSpeed(SimWorld& world, NativeCallContext& ctx) {
    // The sign is dropped: a stored speed of -3.5 is reported as 3.5.
    writeVehicleValue<float>(world, ctx, [](const SimVehicle& v) { return std::fabs(v.speed); });
}

void GetVehicleHealth(SimWorld& world, NativeCallContext& ctx) {
    writeVehicleValue<std::int32_t>(world, ctx, [](const SimVehicle& v) { return v.health; });
}

void GetVehicleDirtLevel(SimWorld& world, NativeCallContext& ctx) {
    writeVehicleValue<float>(world, ctx, [](const SimVehicle& v) { return v.dirt; });
}

void IsVehicleWrecked(SimWorld& world, NativeCallContext& ctx) {
    const SimVehicle* vehicle = vehicleArg(world, ctx);
    // False also covers a vehicle that does not exist, so it does not prove that one is there and
    // intact.
    returnBool(ctx, vehicle != nullptr && vehicle->wrecked);
}

void IsVehicleImmobilised(SimWorld& world, NativeCallContext& ctx) {
    const SimVehicle* vehicle = vehicleArg(world, ctx);
    returnBool(ctx, vehicle != nullptr && vehicle->immobilised);
}

void GetVehiclePassengerSeatCount(SimWorld& world, NativeCallContext& ctx) {
    // Counts seats whether taken or not.
    writeVehicleValue<std::int32_t>(
        world, ctx, [](const SimVehicle& v) { return static_cast<std::int32_t>(v.passengerSeats.size()); });
}

// False for a seat index the vehicle does not have.
void IsVehicleSeatFree(SimWorld& world, NativeCallContext& ctx) {
    const SimVehicle* vehicle = vehicleArg(world, ctx);
    const std::int32_t seat = argInt(ctx, 1);
    // The range tests must come before the indexing. std::ssize is signed, so it compares
    // correctly with the signed seat. With three passenger seats, 0 to 2 are looked up, while -1
    // and 3 give false. An occupant of 0 marks an empty seat.
    returnBool(ctx, vehicle != nullptr && seat >= 0 && seat < std::ssize(vehicle->passengerSeats) &&
                        vehicle->passengerSeats[static_cast<std::size_t>(seat)] == 0);
}

// Passengers only; the driver does not count.
void GetVehiclePassengerCount(SimWorld& world, NativeCallContext& ctx) {
    // Seats holding 12, 0 and 15 give 2, where GetVehiclePassengerSeatCount gives 3.
    writeVehicleValue<std::int32_t>(world, ctx, [](const SimVehicle& v) {
        return static_cast<std::int32_t>(std::count_if(v.passengerSeats.begin(), v.passengerSeats.end(),
                                                       [](PedHandle occupant) { return occupant != 0; }));
    });
}

// dx to the vehicle's right, dy ahead of it, dz up.
void GetOffsetFromVehicle(SimWorld& world, NativeCallContext& ctx) {
    const SimVehicle* vehicle = vehicleArg(world, ctx);
    if (vehicle == nullptr) return;
    // The heading is kept in degrees, but std::sin and std::cos take radians.
    const float radians = vehicle->heading * std::numbers::pi_v<float> / 180.0f;
    const float right = argFloat(ctx, 1);
    const float ahead = argFloat(ctx, 2);
    const float up = argFloat(ctx, 3);
    // Rotates the offset by the heading in the x-y plane. At heading 0, right adds to x and ahead
    // adds to y. At heading 90 the cosine is about 0 and the sine 1, so 5 ahead moves x by -5 and
    // 2 to the right moves y by +2.
    writeOutput<float>(ctx, 4, vehicle->position.x + std::cos(radians) * right - std::sin(radians) * ahead);
    writeOutput<float>(ctx, 5, vehicle->position.y + std::sin(radians) * right + std::cos(radians) * ahead);
    // Height is added as it is: only the heading turns the offset, not any tilt of the vehicle.
    writeOutput<float>(ctx, 6, vehicle->position.z + up);
}

}  // namespace sim_commands
