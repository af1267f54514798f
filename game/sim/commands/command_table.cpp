#include "sim/commands/command_table.h"

#include <algorithm>
#include <array>

#include "host/natives.h"
#include "sim/commands/commands.h"

namespace {

SimWorld* world = nullptr;

CommandCall callAsPassed(NativeHash hash, const NativeCallContext& ctx) {
    CommandCall call{.hash = hash, .argCount = ctx.argCount};
    const int filled = std::clamp(ctx.argCount, 0, kNativeSlotCount);
    const auto* slots = static_cast<const std::uint32_t*>(ctx.args);
    std::copy(slots, slots + filled, call.slots.begin());
    return call;
}

void recordCall(SimWorld& w, NativeHash hash, const NativeCallContext& ctx) {
    ++w.commandCount;
    if (w.recordCommandCalls) w.commandCalls.push_back(callAsPassed(hash, ctx));
}

template <NativeHash Hash, int ArgCount, sim_commands::Command* Run>
void handle(NativeCallContext* ctx) {
    if (world == nullptr) return;
    recordCall(*world, Hash, *ctx);
    if (ctx->argCount < ArgCount) return;
    if (!world->commandAnswered) {
        Run(*world, *ctx);
        return;
    }
    const CommandCall asPassed = callAsPassed(Hash, *ctx);  // the result overwrites slot 0
    Run(*world, *ctx);
    world->commandAnswered(*world, asPassed, *ctx);
}

struct Binding {
    NativeHash hash;
    NativeHandler handler;
};

template <NativeHash Hash, int ArgCount, sim_commands::Command* Run>
constexpr Binding bind() {
    return {Hash, &handle<Hash, ArgCount, Run>};
}

namespace nh = native_hash;
namespace sc = sim_commands;

// Hash, the argument slots the command takes, the handler.
constexpr std::array kBindings = {
    // Player and input
    bind<nh::GetPlayerIndex, 0, sc::GetPlayerIndex>(),
    bind<nh::GetPlayerHandle, 1, sc::GetPlayerHandle>(),
    bind<nh::IsPlayerActive, 1, sc::IsPlayerActive>(),
    bind<nh::GetPlayerPed, 2, sc::GetPlayerPed>(),
    bind<nh::IsPlayerHornPressed, 1, sc::IsPlayerHornPressed>(),
    bind<nh::IsKeyPressed, 1, sc::IsKeyPressed>(),
    bind<nh::AddPlayerMoney, 2, sc::AddPlayerMoney>(),
    bind<nh::GetPlayerWantedLevel, 2, sc::GetPlayerWantedLevel>(),
    bind<nh::GetWealthLevel, 0, sc::GetWealthLevel>(),
    // Pedestrians
    bind<nh::DoesPedExist, 1, sc::DoesPedExist>(),
    bind<nh::IsPedDead, 1, sc::IsPedDead>(),
    bind<nh::IsPedOnFoot, 1, sc::IsPedOnFoot>(),
    bind<nh::IsPedInAnyVehicle, 1, sc::IsPedInAnyVehicle>(),
    bind<nh::IsPedInVehicle, 2, sc::IsPedInVehicle>(),
    bind<nh::IsPedHostileToPed, 3, sc::IsPedHostileToPed>(),
    bind<nh::GetPedCoordinates, 4, sc::GetPedCoordinates>(),
    bind<nh::GetPedModel, 2, sc::GetPedModel>(),
    bind<nh::GetVehiclePedIsIn, 2, sc::GetVehiclePedIsIn>(),
    bind<nh::FindRandomPedNear, 7, sc::FindRandomPedNear>(),
    bind<nh::AllowRandomPedSearch, 1, sc::AllowRandomPedSearch>(),
    bind<nh::IsPedKeptByScript, 1, sc::IsPedKeptByScript>(),
    bind<nh::MakePedKeptByScript, 1, sc::MakePedKeptByScript>(),
    bind<nh::ClearPedOrders, 1, sc::ClearPedOrders>(),
    bind<nh::ClearPedState, 1, sc::ClearPedState>(),
    bind<nh::ReleasePed, 1, sc::ReleasePed>(),
    bind<nh::StopPedTasks, 1, sc::StopPedTasks>(),
    bind<nh::StopPedSecondaryTasks, 1, sc::StopPedSecondaryTasks>(),
    bind<nh::SetPedKeepsTasks, 2, sc::SetPedKeepsTasks>(),
    bind<nh::SetNextTaskPace, 1, sc::SetNextTaskPace>(),
    bind<nh::TaskEnterVehicleAsPassenger, 4, sc::TaskEnterVehicleAsPassenger>(),
    bind<nh::TaskFollowPed, 5, sc::TaskFollowPed>(),
    bind<nh::TaskLookAtPed, 4, sc::TaskLookAtPed>(),
    bind<nh::TaskTurnToFacePed, 2, sc::TaskTurnToFacePed>(),
    bind<nh::SayPedSpeech, 5, sc::SayPedSpeech>(),
    // Vehicles
    bind<nh::GetVehicleDriver, 2, sc::GetVehicleDriver>(),
    bind<nh::GetVehicleModel, 2, sc::GetVehicleModel>(),
    bind<nh::GetVehicleCoordinates, 4, sc::GetVehicleCoordinates>(),
    bind<nh::GetVehicleSpeed, 2, sc::GetVehicleSpeed>(),
    bind<nh::GetVehicleHealth, 2, sc::GetVehicleHealth>(),
    bind<nh::GetVehicleDirtLevel, 2, sc::GetVehicleDirtLevel>(),
    bind<nh::IsVehicleWrecked, 1, sc::IsVehicleWrecked>(),
    bind<nh::IsVehicleImmobilised, 1, sc::IsVehicleImmobilised>(),
    bind<nh::GetVehiclePassengerSeatCount, 2, sc::GetVehiclePassengerSeatCount>(),
    bind<nh::IsVehicleSeatFree, 2, sc::IsVehicleSeatFree>(),
    bind<nh::GetVehiclePassengerCount, 2, sc::GetVehiclePassengerCount>(),
    bind<nh::GetOffsetFromVehicle, 7, sc::GetOffsetFromVehicle>(),
    // Groups
    bind<nh::CreateGroup, 3, sc::CreateGroup>(),
    bind<nh::DoesGroupExist, 1, sc::DoesGroupExist>(),
    bind<nh::RemoveGroup, 1, sc::RemoveGroup>(),
    bind<nh::SetGroupOption, 2, sc::SetGroupOption>(),
    bind<nh::SetGroupRange, 2, sc::SetGroupRange>(),
    bind<nh::SetGroupLeader, 2, sc::SetGroupLeader>(),
    bind<nh::AddPedToGroup, 2, sc::AddPedToGroup>(),
    // Map markers and route
    bind<nh::AddBlipForPed, 2, sc::AddBlipForPed>(),
    bind<nh::AddBlipForCoord, 4, sc::AddBlipForCoord>(),
    bind<nh::RemoveBlip, 1, sc::RemoveBlip>(),
    bind<nh::SetBlipColour, 2, sc::SetBlipColour>(),
    bind<nh::SetBlipDisplay, 2, sc::SetBlipDisplay>(),
    bind<nh::SetBlipScale, 2, sc::SetBlipScale>(),
    bind<nh::SetBlipRoute, 2, sc::SetBlipRoute>(),
    bind<nh::DrawColouredMarker, 9, sc::DrawColouredMarker>(),
    // World, places and time
    bind<nh::GetDistance2D, 5, sc::GetDistance2D>(),
    bind<nh::GetClosestPathNode, 10, sc::GetClosestPathNode>(),
    bind<nh::GetGroundHeight, 4, sc::GetGroundHeight>(),
    bind<nh::GetPlaceKeysAt, 5, sc::GetPlaceKeysAt>(),
    bind<nh::GetKeyText, 1, sc::GetKeyText>(),
    bind<nh::GetTimeOfDay, 2, sc::GetTimeOfDay>(),
    bind<nh::GetDayOfWeek, 0, sc::GetDayOfWeek>(),
    // Screen drawing
    bind<nh::DrawRect, 8, sc::DrawRect>(),
    bind<nh::SetTextScale, 2, sc::SetTextScale>(),
    bind<nh::SetTextColour, 4, sc::SetTextColour>(),
    bind<nh::DisplayText, 4, sc::DisplayText>(),
};

// The same bindings by hash, for the lookup every command call makes.
constexpr auto kByHash = [] {
    auto sorted = kBindings;
    std::ranges::sort(sorted, {}, &Binding::hash);
    return sorted;
}();
static_assert(std::ranges::adjacent_find(kByHash, {}, &Binding::hash) == kByHash.end(), "a hash bound twice");

}  // namespace

void attachWorld(SimWorld* w) { world = w; }
SimWorld* attachedWorld() { return world; }

NativeHandler simHandlerFor(NativeHash hash) {
    NativeHandler handler = nullptr;
    if (world == nullptr || !world->missingHashes.contains(hash)) {
        const auto found = std::ranges::lower_bound(kByHash, hash, {}, &Binding::hash);
        if (found != kByHash.end() && found->hash == hash) handler = found->handler;
    }
    if (handler == nullptr && world != nullptr && world->commandUnanswered) world->commandUnanswered(*world, hash);
    return handler;
}

std::vector<NativeHash> simCommandHashes() {
    std::vector<NativeHash> hashes;
    for (const Binding& binding : kBindings) hashes.push_back(binding.hash);
    return hashes;
}
