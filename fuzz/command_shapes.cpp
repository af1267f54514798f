/*
 * Holds a constant table that tells, for a command's hash, what kind of result it gives and what
 * its argument slots hold. shapeOf searches the table and shapeCount gives its size; neither
 * changes anything, so they can be called in any order. The rows have the same hashes, result
 * kinds and slot strings as those in game/sim/commands/command_shapes.cpp, which add a name, so a
 * command whose arguments change has a row in both. Both files define shapeOf and shapeCount at
 * global scope, so one program can link only one of them.
 */
#include "fuzz/command_shapes.h"

#include <algorithm>
#include <array>

#include "host/natives.h"

namespace {

namespace nh = native_hash;

// Every command of the catalogue (host/natives.h), its slots in call order
// as its entry point fills them, constants included.
constexpr std::array kShapes = {
    CommandShape{nh::GetPlayerIndex, ResultKind::integer, ""},
    CommandShape{nh::GetPlayerHandle, ResultKind::integer, "i"},
    CommandShape{nh::IsPlayerActive, ResultKind::boolean, "i"},
    CommandShape{nh::GetPlayerPed, ResultKind::none, "iP"},
    CommandShape{nh::IsPlayerHornPressed, ResultKind::boolean, "i"},
    CommandShape{nh::IsKeyPressed, ResultKind::boolean, "i"},
    CommandShape{nh::AddPlayerMoney, ResultKind::none, "ii"},
    CommandShape{nh::GetPlayerWantedLevel, ResultKind::none, "iI"},
    CommandShape{nh::GetWealthLevel, ResultKind::integer, ""},
    CommandShape{nh::DoesPedExist, ResultKind::boolean, "p"},
    CommandShape{nh::IsPedDead, ResultKind::boolean, "p"},
    CommandShape{nh::IsPedOnFoot, ResultKind::boolean, "p"},
    CommandShape{nh::IsPedInAnyVehicle, ResultKind::boolean, "p"},
    CommandShape{nh::IsPedInVehicle, ResultKind::boolean, "pv"},
    CommandShape{nh::IsPedHostileToPed, ResultKind::boolean, "ppi"},
    CommandShape{nh::GetPedCoordinates, ResultKind::none, "pFFF"},
    CommandShape{nh::GetPedModel, ResultKind::none, "pI"},
    CommandShape{nh::GetVehiclePedIsIn, ResultKind::none, "pV"},
    CommandShape{nh::FindRandomPedNear, ResultKind::boolean, "ffffiiP"},
    CommandShape{nh::AllowRandomPedSearch, ResultKind::none, "B"},
    CommandShape{nh::IsPedKeptByScript, ResultKind::boolean, "p"},
    CommandShape{nh::MakePedKeptByScript, ResultKind::none, "p"},
    CommandShape{nh::ClearPedOrders, ResultKind::none, "p"},
    CommandShape{nh::ClearPedState, ResultKind::none, "p"},
    CommandShape{nh::ReleasePed, ResultKind::none, "P"},
    CommandShape{nh::StopPedTasks, ResultKind::none, "p"},
    CommandShape{nh::StopPedSecondaryTasks, ResultKind::none, "p"},
    CommandShape{nh::SetPedKeepsTasks, ResultKind::none, "pB"},
    CommandShape{nh::SetNextTaskPace, ResultKind::none, "i"},
    CommandShape{nh::TaskEnterVehicleAsPassenger, ResultKind::none, "pvii"},
    CommandShape{nh::TaskFollowPed, ResultKind::none, "ppiff"},
    CommandShape{nh::TaskLookAtPed, ResultKind::none, "ppii"},
    CommandShape{nh::TaskTurnToFacePed, ResultKind::none, "pp"},
    CommandShape{nh::SayPedSpeech, ResultKind::none, "ptBBi"},
    CommandShape{nh::GetVehicleDriver, ResultKind::none, "vP"},
    CommandShape{nh::GetVehicleModel, ResultKind::none, "vI"},
    CommandShape{nh::GetVehicleCoordinates, ResultKind::none, "vFFF"},
    CommandShape{nh::GetVehicleSpeed, ResultKind::none, "vF"},
    CommandShape{nh::GetVehicleHealth, ResultKind::none, "vI"},
    CommandShape{nh::GetVehicleDirtLevel, ResultKind::none, "vF"},
    CommandShape{nh::IsVehicleWrecked, ResultKind::boolean, "v"},
    CommandShape{nh::IsVehicleImmobilised, ResultKind::boolean, "v"},
    CommandShape{nh::GetVehiclePassengerSeatCount, ResultKind::none, "vI"},
    CommandShape{nh::IsVehicleSeatFree, ResultKind::boolean, "vi"},
    CommandShape{nh::GetVehiclePassengerCount, ResultKind::none, "vI"},
    CommandShape{nh::GetOffsetFromVehicle, ResultKind::none, "vfffFFF"},
    CommandShape{nh::CreateGroup, ResultKind::none, "iGB"},
    CommandShape{nh::DoesGroupExist, ResultKind::boolean, "g"},
    CommandShape{nh::RemoveGroup, ResultKind::none, "g"},
    CommandShape{nh::SetGroupOption, ResultKind::none, "gi"},
    CommandShape{nh::SetGroupRange, ResultKind::none, "gf"},
    CommandShape{nh::SetGroupLeader, ResultKind::none, "gp"},
    CommandShape{nh::AddPedToGroup, ResultKind::none, "gp"},
    CommandShape{nh::AddBlipForPed, ResultKind::none, "pL"},
    CommandShape{nh::AddBlipForCoord, ResultKind::none, "fffL"},
    CommandShape{nh::RemoveBlip, ResultKind::none, "b"},
    CommandShape{nh::SetBlipColour, ResultKind::none, "bi"},
    CommandShape{nh::SetBlipDisplay, ResultKind::none, "bi"},
    CommandShape{nh::SetBlipScale, ResultKind::none, "bf"},
    CommandShape{nh::SetBlipRoute, ResultKind::none, "bB"},
    CommandShape{nh::DrawColouredMarker, ResultKind::none, "fffffiiii"},
    CommandShape{nh::GetDistance2D, ResultKind::none, "ffffF"},
    CommandShape{nh::GetClosestPathNode, ResultKind::boolean, "ffffiNNNNN"},
    CommandShape{nh::GetGroundHeight, ResultKind::none, "fffF"},
    CommandShape{nh::GetPlaceKeysAt, ResultKind::none, "fffII"},
    CommandShape{nh::GetKeyText, ResultKind::text, "i"},
    CommandShape{nh::GetTimeOfDay, ResultKind::none, "II"},
    CommandShape{nh::GetDayOfWeek, ResultKind::integer, ""},
    CommandShape{nh::DrawRect, ResultKind::none, "ffffiiii"},
    CommandShape{nh::SetTextScale, ResultKind::none, "ff"},
    CommandShape{nh::SetTextColour, ResultKind::none, "iiii"},
    CommandShape{nh::DisplayText, ResultKind::none, "fftt"},
};

}  // namespace

// Walks the rows from the top and stops at the first whose hash matches; were two rows to share a
// hash, the later one would not be found. For GetPlayerPed that is the fourth row, with the result
// kind none and the slots "iP". A hash in no row gives null, which a caller must test for before
// reading the shape. The pointer leads into the constant table, so it stays valid for the whole
// run and must not be freed.
const CommandShape* shapeOf(NativeHash hash) {
    // The search needs no order among the rows, so a new one can go anywhere. Its result can be
    // held as a plain pointer because the array's iterator is one in the standard library used
    // here.
    const auto* found = std::find_if(kShapes.begin(), kShapes.end(), [&](const CommandShape& s) { return s.hash == hash; });
    return found == kShapes.end() ? nullptr : found;
}

// The array's length is deduced from its rows, 72 as they stand, so adding or removing a command
// changes this count with no number to keep in step.
std::size_t shapeCount() { return kShapes.size(); }
