// Orders to peds. The world carries them out as it steps (ped_step.h). Dead
// peds and handles that do not exist take no orders. SetNextTaskPace sets
// the pace of the next order given, whatever becomes of that order.
#include <algorithm>

#include "sim/commands/command_slots.h"
#include "sim/commands/commands.h"

namespace sim_commands {
namespace {

std::int32_t takeNextPace(SimWorld& world) {
    const std::int32_t pace = world.nextTaskPace.value_or(kDefaultPace);
    world.nextTaskPace.reset();
    return pace;
}

SimPed* livingPed(SimWorld& world, const NativeCallContext& ctx, int index) {
    SimPed* ped = findPed(world, argInt(ctx, index));
    return ped != nullptr && !ped->dead ? ped : nullptr;
}

}  // namespace

void StopPedTasks(SimWorld& world, NativeCallContext& ctx) {
    if (SimPed* ped = findPed(world, argInt(ctx, 0))) ped->task = {};
}

void StopPedSecondaryTasks(SimWorld& world, NativeCallContext& ctx) {
    if (SimPed* ped = findPed(world, argInt(ctx, 0))) ped->lookingAt = 0;
}

void SetPedKeepsTasks(SimWorld& world, NativeCallContext& ctx) {
    if (SimPed* ped = findPed(world, argInt(ctx, 0))) ped->keepsTasks = argBool(ctx, 1);
}

void SetNextTaskPace(SimWorld& world, NativeCallContext& ctx) { world.nextTaskPace = argInt(ctx, 0); }

// Only a ped on foot can be sent to a vehicle.
void TaskEnterVehicleAsPassenger(SimWorld& world, NativeCallContext& ctx) {
    const std::int32_t pace = takeNextPace(world);
    SimPed* ped = livingPed(world, ctx, 0);
    const VehicleHandle vehicle = argInt(ctx, 1);
    if (ped == nullptr || ped->vehicle != 0 || findVehicle(world, vehicle) == nullptr) return;
    ped->task = {.kind = PedTaskKind::enterVehicle, .vehicle = vehicle, .seat = argInt(ctx, 3)};
    ped->pace = pace;
}

// Follows the leader for the given milliseconds, `offset` metres further back
// than a follower keeps anyway.
void TaskFollowPed(SimWorld& world, NativeCallContext& ctx) {
    const std::int32_t pace = takeNextPace(world);
    SimPed* ped = livingPed(world, ctx, 0);
    const PedHandle leader = argInt(ctx, 1);
    if (ped == nullptr || findPed(world, leader) == nullptr) return;
    const auto duration = static_cast<std::uint32_t>(std::max(argInt(ctx, 2), 0));
    ped->task = {.kind = PedTaskKind::follow,
                 .target = leader,
                 .followOffset = argFloat(ctx, 3),
                 .untilMs = world.clockMs + duration};
    ped->pace = pace;
}

void TaskLookAtPed(SimWorld& world, NativeCallContext& ctx) {
    takeNextPace(world);
    SimPed* ped = livingPed(world, ctx, 0);
    const PedHandle target = argInt(ctx, 1);
    if (ped != nullptr && findPed(world, target) != nullptr) ped->lookingAt = target;
}

void TaskTurnToFacePed(SimWorld& world, NativeCallContext& ctx) {
    takeNextPace(world);
    SimPed* ped = livingPed(world, ctx, 0);
    const PedHandle target = argInt(ctx, 1);
    if (ped != nullptr && findPed(world, target) != nullptr) ped->task = {.kind = PedTaskKind::turnToFace, .target = target};
}

}  // namespace sim_commands
