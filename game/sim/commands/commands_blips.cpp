// Map markers (blips). A blip handle that does not exist changes nothing, 0
// included.
#include "sim/commands/command_slots.h"
#include "sim/commands/commands.h"

namespace sim_commands {
namespace {

SimBlip* blipArg(SimWorld& world, const NativeCallContext& ctx) { return findBlip(world, argInt(ctx, 0)); }

}  // namespace

// Only for a ped that exists; the blip goes when the ped does.
void AddBlipForPed(SimWorld& world, NativeCallContext& ctx) {
    const PedHandle ped = argInt(ctx, 0);
    if (findPed(world, ped) == nullptr) return;
    const BlipHandle handle = issueHandle(world);
    world.blips[handle].ped = ped;
    writeOutput<BlipHandle>(ctx, 1, handle);
}

void AddBlipForCoord(SimWorld& world, NativeCallContext& ctx) {
    const Vec3 at{argFloat(ctx, 0), argFloat(ctx, 1), argFloat(ctx, 2)};
    const BlipHandle handle = issueHandle(world);
    world.blips[handle].position = at;
    writeOutput<BlipHandle>(ctx, 3, handle);
}

void RemoveBlip(SimWorld& world, NativeCallContext& ctx) { world.blips.erase(argInt(ctx, 0)); }

void SetBlipColour(SimWorld& world, NativeCallContext& ctx) {
    if (SimBlip* blip = blipArg(world, ctx)) blip->colour = argInt(ctx, 1);
}

void SetBlipDisplay(SimWorld& world, NativeCallContext& ctx) {
    if (SimBlip* blip = blipArg(world, ctx)) blip->display = argInt(ctx, 1);
}

void SetBlipScale(SimWorld& world, NativeCallContext& ctx) {
    if (SimBlip* blip = blipArg(world, ctx)) blip->scale = argFloat(ctx, 1);
}

void SetBlipRoute(SimWorld& world, NativeCallContext& ctx) {
    if (SimBlip* blip = blipArg(world, ctx)) blip->route = argBool(ctx, 1);
}

}  // namespace sim_commands
