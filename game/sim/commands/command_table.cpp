/*
 * Turns a native hash into a host handler that runs the command on the attached world. One
 * hand-written table pairs each command's shape with its handler. A copy of it, sorted by hash at
 * compile time, serves the lookups, and a template makes one function per row of that copy,
 * because a handler is given the call context but not its hash. simHandlerFor hands out such a
 * function, which records the call, checks the argument count, runs the command and tells the
 * world's watcher. The attached world is one pointer shared by all of this, read at lookup and
 * again at each call.
 */
#include "sim/commands/command_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "host/natives.h"
#include "sim/commands/command_shapes.h"
#include "sim/commands/commands.h"

namespace {

// A command of the catalogue as this host knows it: its shape, and the
// handler that answers it in the attached world. The two share a row, so
// neither is ever written without the other.
struct CatalogueCommand {
    CommandShape shape;
    // Takes references, so the caller must have ruled out a null world before it calls through
    // this pointer.
    sim_commands::Command* run;
};

namespace nh = native_hash;
namespace sc = sim_commands;

// Every command of the catalogue (host/natives.h), one row each: its hash, the
// name of its entry point, its result, its slots in call order as the entry
// point fills them (constants included; one character a slot, as
// command_shapes.h reads them), then its handler. The slots are the only
// statement of how many arguments a command takes: a call that brings fewer
// is recorded and answers nothing. The order is the catalogue's
// (simCommandHashes).
constexpr CatalogueCommand kCommands[] = {
    // Player and input
    {{nh::GetPlayerIndex, "GetPlayerIndex", ResultKind::integer, ""}, sc::GetPlayerIndex},
    {{nh::GetPlayerHandle, "GetPlayerHandle", ResultKind::integer, "i"}, sc::GetPlayerHandle},
    {{nh::IsPlayerActive, "IsPlayerActive", ResultKind::boolean, "i"}, sc::IsPlayerActive},
    {{nh::GetPlayerPed, "GetPlayerPed", ResultKind::none, "iP"}, sc::GetPlayerPed},
    {{nh::IsPlayerHornPressed, "IsPlayerHornPressed", ResultKind::boolean, "i"}, sc::IsPlayerHornPressed},
    {{nh::IsKeyPressed, "IsKeyPressed", ResultKind::boolean, "i"}, sc::IsKeyPressed},
    {{nh::AddPlayerMoney, "AddPlayerMoney", ResultKind::none, "ii"}, sc::AddPlayerMoney},
    {{nh::GetPlayerWantedLevel, "GetPlayerWantedLevel", ResultKind::none, "iI"}, sc::GetPlayerWantedLevel},
    {{nh::GetWealthLevel, "GetWealthLevel", ResultKind::integer, ""}, sc::GetWealthLevel},
    // Pedestrians
    {{nh::DoesPedExist, "DoesPedExist", ResultKind::boolean, "p"}, sc::DoesPedExist},
    {{nh::IsPedDead, "IsPedDead", ResultKind::boolean, "p"}, sc::IsPedDead},
    {{nh::IsPedOnFoot, "IsPedOnFoot", ResultKind::boolean, "p"}, sc::IsPedOnFoot},
    {{nh::IsPedInAnyVehicle, "IsPedInAnyVehicle", ResultKind::boolean, "p"}, sc::IsPedInAnyVehicle},
    {{nh::IsPedInVehicle, "IsPedInVehicle", ResultKind::boolean, "pv"}, sc::IsPedInVehicle},
    {{nh::IsPedHostileToPed, "IsPedHostileToPed", ResultKind::boolean, "ppi"}, sc::IsPedHostileToPed},
    {{nh::GetPedCoordinates, "GetPedCoordinates", ResultKind::none, "pFFF"}, sc::GetPedCoordinates},
    {{nh::GetPedModel, "GetPedModel", ResultKind::none, "pI"}, sc::GetPedModel},
    {{nh::GetVehiclePedIsIn, "GetVehiclePedIsIn", ResultKind::none, "pV"}, sc::GetVehiclePedIsIn},
    {{nh::FindRandomPedNear, "FindRandomPedNear", ResultKind::boolean, "ffffiiP"}, sc::FindRandomPedNear},
    {{nh::AllowRandomPedSearch, "AllowRandomPedSearch", ResultKind::none, "B"}, sc::AllowRandomPedSearch},
    {{nh::IsPedKeptByScript, "IsPedKeptByScript", ResultKind::boolean, "p"}, sc::IsPedKeptByScript},
    {{nh::MakePedKeptByScript, "MakePedKeptByScript", ResultKind::none, "p"}, sc::MakePedKeptByScript},
    {{nh::ClearPedOrders, "ClearPedOrders", ResultKind::none, "p"}, sc::ClearPedOrders},
    {{nh::ClearPedState, "ClearPedState", ResultKind::none, "p"}, sc::ClearPedState},
    {{nh::ReleasePed, "ReleasePed", ResultKind::none, "P"}, sc::ReleasePed},
    {{nh::StopPedTasks, "StopPedTasks", ResultKind::none, "p"}, sc::StopPedTasks},
    {{nh::StopPedSecondaryTasks, "StopPedSecondaryTasks", ResultKind::none, "p"}, sc::StopPedSecondaryTasks},
    {{nh::SetPedKeepsTasks, "SetPedKeepsTasks", ResultKind::none, "pB"}, sc::SetPedKeepsTasks},
    {{nh::SetNextTaskPace, "SetNextTaskPace", ResultKind::none, "i"}, sc::SetNextTaskPace},
    {{nh::TaskEnterVehicleAsPassenger, "TaskEnterVehicleAsPassenger", ResultKind::none, "pvii"},
     sc::TaskEnterVehicleAsPassenger},
    {{nh::TaskFollowPed, "TaskFollowPed", ResultKind::none, "ppiff"}, sc::TaskFollowPed},
    {{nh::TaskLookAtPed, "TaskLookAtPed", ResultKind::none, "ppii"}, sc::TaskLookAtPed},
    {{nh::TaskTurnToFacePed, "TaskTurnToFacePed", ResultKind::none, "pp"}, sc::TaskTurnToFacePed},
    {{nh::SayPedSpeech, "SayPedSpeech", ResultKind::none, "ptBBi"}, sc::SayPedSpeech},
    // Vehicles
    {{nh::GetVehicleDriver, "GetVehicleDriver", ResultKind::none, "vP"}, sc::GetVehicleDriver},
    {{nh::GetVehicleModel, "GetVehicleModel", ResultKind::none, "vI"}, sc::GetVehicleModel},
    {{nh::GetVehicleCoordinates, "GetVehicleCoordinates", ResultKind::none, "vFFF"}, sc::GetVehicleCoordinates},
    {{nh::GetVehicleSpeed, "GetVehicleSpeed", ResultKind::none, "vF"}, sc::GetVehicleSpeed},
    {{nh::GetVehicleHealth, "GetVehicleHealth", ResultKind::none, "vI"}, sc::GetVehicleHealth},
    {{nh::GetVehicleDirtLevel, "GetVehicleDirtLevel", ResultKind::none, "vF"}, sc::GetVehicleDirtLevel},
    {{nh::IsVehicleWrecked, "IsVehicleWrecked", ResultKind::boolean, "v"}, sc::IsVehicleWrecked},
    {{nh::IsVehicleImmobilised, "IsVehicleImmobilised", ResultKind::boolean, "v"}, sc::IsVehicleImmobilised},
    {{nh::GetVehiclePassengerSeatCount, "GetVehiclePassengerSeatCount", ResultKind::none, "vI"},
     sc::GetVehiclePassengerSeatCount},
    {{nh::IsVehicleSeatFree, "IsVehicleSeatFree", ResultKind::boolean, "vi"}, sc::IsVehicleSeatFree},
    {{nh::GetVehiclePassengerCount, "GetVehiclePassengerCount", ResultKind::none, "vI"}, sc::GetVehiclePassengerCount},
    {{nh::GetOffsetFromVehicle, "GetOffsetFromVehicle", ResultKind::none, "vfffFFF"}, sc::GetOffsetFromVehicle},
    // Groups
    {{nh::CreateGroup, "CreateGroup", ResultKind::none, "iGB"}, sc::CreateGroup},
    {{nh::DoesGroupExist, "DoesGroupExist", ResultKind::boolean, "g"}, sc::DoesGroupExist},
    {{nh::RemoveGroup, "RemoveGroup", ResultKind::none, "g"}, sc::RemoveGroup},
    {{nh::SetGroupOption, "SetGroupOption", ResultKind::none, "gi"}, sc::SetGroupOption},
    {{nh::SetGroupRange, "SetGroupRange", ResultKind::none, "gf"}, sc::SetGroupRange},
    {{nh::SetGroupLeader, "SetGroupLeader", ResultKind::none, "gp"}, sc::SetGroupLeader},
    {{nh::AddPedToGroup, "AddPedToGroup", ResultKind::none, "gp"}, sc::AddPedToGroup},
    // Map markers and route
    {{nh::AddBlipForPed, "AddBlipForPed", ResultKind::none, "pL"}, sc::AddBlipForPed},
    {{nh::AddBlipForCoord, "AddBlipForCoord", ResultKind::none, "fffL"}, sc::AddBlipForCoord},
    {{nh::RemoveBlip, "RemoveBlip", ResultKind::none, "b"}, sc::RemoveBlip},
    {{nh::SetBlipColour, "SetBlipColour", ResultKind::none, "bi"}, sc::SetBlipColour},
    {{nh::SetBlipDisplay, "SetBlipDisplay", ResultKind::none, "bi"}, sc::SetBlipDisplay},
    {{nh::SetBlipScale, "SetBlipScale", ResultKind::none, "bf"}, sc::SetBlipScale},
    {{nh::SetBlipRoute, "SetBlipRoute", ResultKind::none, "bB"}, sc::SetBlipRoute},
    {{nh::DrawColouredMarker, "DrawColouredMarker", ResultKind::none, "fffffiiii"}, sc::DrawColouredMarker},
    // World, places and time
    {{nh::GetDistance2D, "GetDistance2D", ResultKind::none, "ffffF"}, sc::GetDistance2D},
    {{nh::GetClosestPathNode, "GetClosestPathNode", ResultKind::boolean, "ffffiNNNNN"}, sc::GetClosestPathNode},
    {{nh::GetGroundHeight, "GetGroundHeight", ResultKind::none, "fffF"}, sc::GetGroundHeight},
    {{nh::GetPlaceKeysAt, "GetPlaceKeysAt", ResultKind::none, "fffII"}, sc::GetPlaceKeysAt},
    {{nh::GetKeyText, "GetKeyText", ResultKind::text, "i"}, sc::GetKeyText},
    {{nh::GetTimeOfDay, "GetTimeOfDay", ResultKind::none, "II"}, sc::GetTimeOfDay},
    {{nh::GetDayOfWeek, "GetDayOfWeek", ResultKind::integer, ""}, sc::GetDayOfWeek},
    // Screen drawing
    {{nh::DrawRect, "DrawRect", ResultKind::none, "ffffiiii"}, sc::DrawRect},
    {{nh::SetTextScale, "SetTextScale", ResultKind::none, "ff"}, sc::SetTextScale},
    {{nh::SetTextColour, "SetTextColour", ResultKind::none, "iiii"}, sc::SetTextColour},
    {{nh::DisplayText, "DisplayText", ResultKind::none, "fftt"}, sc::DisplayText},
};

// Evaluated only by the static_assert below, so a bad row stops the build instead of failing in a
// call. An empty slot string passes both tests: that is how a command without arguments is
// written.
constexpr bool knownSlots(const CatalogueCommand& command) {
    const std::string_view slots = command.shape.slots;
    return slots.size() <= kNativeSlotCount && slots.find_first_not_of(kSlotKinds) == std::string_view::npos;
}
static_assert(std::ranges::all_of(kCommands, knownSlots), "a slot of no known kind, or more slots than a call holds");

// The one sort key for kByHash. Sorting, the duplicate check and the binary search all project
// through it, so they cannot disagree about the order.
constexpr NativeHash hashOf(const CatalogueCommand& command) { return command.shape.hash; }

// The same commands by hash, for the lookup every command call makes.
constexpr auto kByHash = [] {
    // Sorts a copy, because kCommands has to stay in catalogue order for simCommandHashes.
    auto sorted = std::to_array(kCommands);
    std::ranges::sort(sorted, {}, hashOf);
    return sorted;
}();
// Comparing neighbours is enough only because the rows are sorted, which puts equal hashes side by
// side. With a duplicate, the binary search would stop at the first of the two rows and the other
// handler would never run.
static_assert(std::ranges::adjacent_find(kByHash, {}, hashOf) == kByHash.end(), "a hash listed twice");

// Borrowed, not owned: nothing here deletes the world or notices its end. Whoever attaches a world
// must detach or replace it before destroying it.
SimWorld* world = nullptr;

// Copies the call block as raw 32-bit slots, whatever their kinds; what a pointer slot points at
// is not copied. The number of slots copied is clamped to what the array holds, while argCount
// keeps the caller's own number. A count of -1 therefore copies nothing and is still recorded as
// -1.
CommandCall callAsPassed(NativeHash hash, const NativeCallContext& ctx) {
    CommandCall call{.hash = hash, .argCount = ctx.argCount};
    const int filled = std::clamp(ctx.argCount, 0, kNativeSlotCount);
    const auto* slots = static_cast<const std::uint32_t*>(ctx.args);
    std::copy(slots, slots + filled, call.slots.begin());
    return call;
}

// The count goes up on every call, but the slots are copied only while recording is on.
void recordCall(SimWorld& w, NativeHash hash, const NativeCallContext& ctx) {
    ++w.commandCount;
    if (w.recordCommandCalls) w.commandCalls.push_back(callAsPassed(hash, ctx));
}

// The host's handler of the command in row Row of kByHash.
template <std::size_t Row>
void handle(NativeCallContext* ctx) {
    // A compile-time copy of the row, so each instance of this template is tied to one command and
    // needs no lookup when called.
    constexpr CatalogueCommand command = kByHash[Row];
    // The world is read at call time, so a handler fetched earlier acts on whichever world is
    // attached now.
    if (world == nullptr) return;
    // Comes before the argument check so that calls with too few arguments are counted and
    // recorded too.
    recordCall(*world, command.shape.hash, *ctx);
    // Command handlers read their slots without looking at argCount and rely on this test.
    // GetPedCoordinates has the slots "pFFF", so a call with three arguments stops here, while
    // four or more go through.
    if (ctx->argCount < slotCount(command.shape)) return;
    // With no watcher set, the copy of the arguments below would serve nobody, so it is skipped.
    if (!world->commandAnswered) {
        command.run(*world, *ctx);
        return;
    }
    const CommandCall asPassed = callAsPassed(command.shape.hash, *ctx);  // the result overwrites slot 0
    command.run(*world, *ctx);
    // The watcher gets the arguments from before the run and the context from after it, so it can
    // see both the question and the answer.
    world->commandAnswered(*world, asPassed, *ctx);
}

// The handlers in the order of kByHash.
constexpr auto kHandlers = []<std::size_t... Row>(std::index_sequence<Row...>) {
    // The pack expands in rising order, so element i is the handler for row i of kByHash.
    // simHandlerFor depends on this when it uses a row number as the index.
    return std::array<NativeHandler, sizeof...(Row)>{&handle<Row>...};
}(std::make_index_sequence<kByHash.size()>{});

// The row of kByHash that holds the hash, or its end.
auto findCommand(NativeHash hash) {
    // lower_bound gives the first row whose hash is not less than the one sought, which may be a
    // different hash. With rows 10, 20 and 30, a search for 25 lands on 30, fails the equality
    // test and yields the end. The end is tested first because it must not be dereferenced.
    const auto found = std::ranges::lower_bound(kByHash, hash, {}, hashOf);
    return found != kByHash.end() && hashOf(*found) == hash ? found : kByHash.end();
}

}  // namespace

// Swaps the pointer and nothing else: the world attached before keeps its counts and records, and
// handlers already handed out stay usable.
void attachWorld(SimWorld* w) { world = w; }
SimWorld* attachedWorld() { return world; }

// A hash in missingHashes skips the search and ends like an unknown one. The set is consulted only
// here, so adding a hash to it does not stop a handler that was handed out before. With no world
// attached the catalogue is still searched.
NativeHandler simHandlerFor(NativeHash hash) {
    NativeHandler handler = nullptr;
    if (world == nullptr || !world->missingHashes.contains(hash)) {
        const auto found = findCommand(hash);
        // The distance from the start is the row number, which is valid in kHandlers because both
        // arrays share one order.
        if (found != kByHash.end()) handler = kHandlers[found - kByHash.begin()];
    }
    // Reached for unknown and for hidden hashes alike; with no world attached there is no watcher
    // to tell.
    if (handler == nullptr && world != nullptr && world->commandUnanswered) world->commandUnanswered(*world, hash);
    return handler;
}

// Walks kCommands, not kByHash, since callers are promised catalogue order. The vector is built
// anew on each call.
std::vector<NativeHash> simCommandHashes() {
    std::vector<NativeHash> hashes;
    for (const CatalogueCommand& command : kCommands) hashes.push_back(command.shape.hash);
    return hashes;
}

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed. Neither the attached world nor its missingHashes matters here: a hidden command still has
// a shape.
const CommandShape* shapeOf(NativeHash hash) {
    const auto found = findCommand(hash);
    return found == kByHash.end() ? nullptr : &found->shape;
}

// Also the number of handlers, since kByHash is a full copy of this table.
std::size_t shapeCount() { return std::size(kCommands); }
