// Player and input commands. Player commands take the player index or the
// player handle, as the catalogue says; any other value finds no player.
#include "sim/commands/command_slots.h"
#include "sim/commands/commands.h"
#include "sim/world/city_map.h"

namespace sim_commands {
namespace {

bool isPlayer(const SimWorld& world, const NativeCallContext& ctx) { return argInt(ctx, 0) == world.playerIndex; }
bool isPlayerHandle(const SimWorld& world, const NativeCallContext& ctx) {
    return argInt(ctx, 0) == world.playerHandle;
}

}  // namespace

void GetPlayerIndex(SimWorld& world, NativeCallContext& ctx) { returnInt(ctx, world.playerIndex); }

void GetPlayerHandle(SimWorld& world, NativeCallContext& ctx) {
    returnInt(ctx, isPlayer(world, ctx) ? world.playerHandle : 0);
}

void IsPlayerActive(SimWorld& world, NativeCallContext& ctx) {
    returnBool(ctx, isPlayerHandle(world, ctx) && world.playerActive);
}

void GetPlayerPed(SimWorld& world, NativeCallContext& ctx) {
    if (isPlayer(world, ctx) && findPed(world, world.playerPed) != nullptr) writeOutput<PedHandle>(ctx, 1, world.playerPed);
}

// The horn sounds only from a vehicle.
void IsPlayerHornPressed(SimWorld& world, NativeCallContext& ctx) {
    const SimPed* player = findPed(world, world.playerPed);
    returnBool(ctx, isPlayerHandle(world, ctx) && world.hornPressed && player != nullptr && player->vehicle != 0);
}

void IsKeyPressed(SimWorld& world, NativeCallContext& ctx) { returnBool(ctx, world.keysDown.contains(argInt(ctx, 0))); }

void AddPlayerMoney(SimWorld& world, NativeCallContext& ctx) {
    if (!isPlayer(world, ctx)) return;
    const std::int32_t amount = argInt(ctx, 1);
    world.money += amount;
    world.payments.push_back({world.clockMs, amount});
}

void GetPlayerWantedLevel(SimWorld& world, NativeCallContext& ctx) {
    if (isPlayer(world, ctx)) writeOutput<std::int32_t>(ctx, 1, world.wantedLevel);
}

// The wealth of the district the player is in.
void GetWealthLevel(SimWorld& world, NativeCallContext& ctx) {
    const Vec3 where = playerPosition(world);
    returnInt(ctx, city::wealthLevelAt(where.x, where.y));
}

}  // namespace sim_commands
