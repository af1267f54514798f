// Pedestrian queries, the script's hold on peds, and speech. A ped handle
// that does not exist makes a query false and leaves outputs untouched.
#include <cmath>
#include <vector>

#include "sim/commands/command_slots.h"
#include "sim/commands/commands.h"
#include "sim/world/group_membership.h"

namespace sim_commands {
namespace {

SimPed* pedArg(SimWorld& world, const NativeCallContext& ctx, int index) { return findPed(world, argInt(ctx, index)); }

bool pedIs(SimWorld& world, NativeCallContext& ctx, bool (*test)(const SimPed&)) {
    const SimPed* ped = pedArg(world, ctx, 0);
    return ped != nullptr && test(*ped);
}

}  // namespace

void DoesPedExist(SimWorld& world, NativeCallContext& ctx) { returnBool(ctx, pedArg(world, ctx, 0) != nullptr); }

void IsPedDead(SimWorld& world, NativeCallContext& ctx) {
    returnBool(ctx, pedIs(world, ctx, [](const SimPed& ped) { return ped.dead; }));
}

void IsPedOnFoot(SimWorld& world, NativeCallContext& ctx) {
    returnBool(ctx, pedIs(world, ctx, [](const SimPed& ped) { return ped.vehicle == 0; }));
}

void IsPedInAnyVehicle(SimWorld& world, NativeCallContext& ctx) {
    returnBool(ctx, pedIs(world, ctx, [](const SimPed& ped) { return ped.vehicle != 0; }));
}

void IsPedInVehicle(SimWorld& world, NativeCallContext& ctx) {
    const SimPed* ped = pedArg(world, ctx, 0);
    const VehicleHandle vehicle = argInt(ctx, 1);
    returnBool(ctx, ped != nullptr && vehicle != 0 && ped->vehicle == vehicle);
}

// Peds of this world are hostile to the player or to nobody.
void IsPedHostileToPed(SimWorld& world, NativeCallContext& ctx) {
    const SimPed* ped = pedArg(world, ctx, 0);
    const PedHandle other = argInt(ctx, 1);
    returnBool(ctx, ped != nullptr && ped->hostileToPlayer && other == world.playerPed &&
                        findPed(world, other) != nullptr);
}

void GetPedCoordinates(SimWorld& world, NativeCallContext& ctx) {
    const SimPed* ped = pedArg(world, ctx, 0);
    if (ped == nullptr) return;
    writeOutput<float>(ctx, 1, ped->position.x);
    writeOutput<float>(ctx, 2, ped->position.y);
    writeOutput<float>(ctx, 3, ped->position.z);
}

void GetPedModel(SimWorld& world, NativeCallContext& ctx) {
    if (const SimPed* ped = pedArg(world, ctx, 0)) writeOutput<ModelId>(ctx, 1, ped->model);
}

// 0 for a ped on foot.
void GetVehiclePedIsIn(SimWorld& world, NativeCallContext& ctx) {
    if (const SimPed* ped = pedArg(world, ctx, 0)) writeOutput<VehicleHandle>(ctx, 1, ped->vehicle);
}

// Finds nothing unless AllowRandomPedSearch armed it; every search disarms.
// Picks, uniformly, a living ped on foot within the radius (in the x-y plane)
// that no script keeps and that is not the player.
void FindRandomPedNear(SimWorld& world, NativeCallContext& ctx) {
    const bool armed = world.randomPedSearchArmed;
    const float x = argFloat(ctx, 0);
    const float y = argFloat(ctx, 1);
    const float radius = argFloat(ctx, 3);
    std::vector<PedHandle> candidates;
    if (armed) {
        for (const auto& [handle, ped] : world.peds) {
            const bool free = handle != world.playerPed && !ped.keptByScript && !ped.dead && ped.vehicle == 0;
            if (free && std::hypot(ped.position.x - x, ped.position.y - y) <= radius) candidates.push_back(handle);
        }
    }
    if (candidates.empty()) {
        returnBool(ctx, false);
        return;
    }
    const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(world.random);
    writeOutput<PedHandle>(ctx, 6, candidates[pick]);
    returnBool(ctx, true);
}

void AllowRandomPedSearch(SimWorld& world, NativeCallContext& ctx) { world.randomPedSearchArmed = argBool(ctx, 0); }

void IsPedKeptByScript(SimWorld& world, NativeCallContext& ctx) {
    returnBool(ctx, pedIs(world, ctx, [](const SimPed& ped) { return ped.keptByScript; }));
}

void MakePedKeptByScript(SimWorld& world, NativeCallContext& ctx) {
    if (SimPed* ped = pedArg(world, ctx, 0)) ped->keptByScript = true;
}

// Drops every order, the look included.
void ClearPedOrders(SimWorld& world, NativeCallContext& ctx) {
    SimPed* ped = pedArg(world, ctx, 0);
    if (ped == nullptr) return;
    ped->task = {};
    ped->lookingAt = 0;
}

// Back to an ordinary ped: out of any group, at the default pace.
void ClearPedState(SimWorld& world, NativeCallContext& ctx) {
    const PedHandle handle = argInt(ctx, 0);
    SimPed* ped = findPed(world, handle);
    if (ped == nullptr) return;
    leaveGroup(world, handle);
    ped->pace = kDefaultPace;
}

// Takes the address of the caller's handle. The script lets go of the ped:
// from now on the population may remove it.
void ReleasePed(SimWorld& world, NativeCallContext& ctx) {
    const PedHandle* handle = argPointer<const PedHandle>(ctx, 0);
    if (handle == nullptr) return;
    SimPed* ped = findPed(world, *handle);
    if (ped == nullptr) return;
    ped->keptByScript = false;
    ped->keepsTasks = false;
}

// The dead say nothing.
void SayPedSpeech(SimWorld& world, NativeCallContext& ctx) {
    const SimPed* ped = pedArg(world, ctx, 0);
    const char* context = argPointer<const char>(ctx, 1);
    if (ped == nullptr || ped->dead || context == nullptr) return;
    world.speech.push_back({world.clockMs, argInt(ctx, 0), context});
}

}  // namespace sim_commands
