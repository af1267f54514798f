/*
 * Keeps a constant row for each command: its hash, name, result kind and a slot string with one
 * character for each argument. shapeOf leads from a hash to the row, whose slot string then tells
 * how to treat each slot of the call; slotCount in the header takes the string's length as the
 * number of arguments. The result kind covers only the value returned in the call block. A row
 * marked none can still answer through output slots, as GetPlayerPed does with "iP": an integer
 * in, a ped out. Nothing here changes at run time.
 */
#include "sim/commands/command_shapes.h"

#include <algorithm>
#include <array>

#include "host/natives.h"

namespace {

namespace nh = native_hash;

// Every command of the catalogue (host/natives.h), its slots in call order
// as its entry point fills them, constants included.
constexpr std::array kShapes = {
    CommandShape{nh::GetPlayerIndex, "GetPlayerIndex", ResultKind::integer, ""},
    CommandShape{nh::GetPlayerHandle, "GetPlayerHandle", ResultKind::integer, "i"},
    CommandShape{nh::IsPlayerActive, "IsPlayerActive", ResultKind::boolean, "i"},
    CommandShape{nh::GetPlayerPed, "GetPlayerPed", ResultKind::none, "iP"},
    CommandShape{nh::IsPlayerHornPressed, "IsPlayerHornPressed", ResultKind::boolean, "i"},
    CommandShape{nh::IsKeyPressed, "IsKeyPressed", ResultKind::boolean, "i"},
    CommandShape{nh::AddPlayerMoney, "AddPlayerMoney", ResultKind::none, "ii"},
    CommandShape{nh::GetPlayerWantedLevel, "GetPlayerWantedLevel", ResultKind::none, "iI"},
    CommandShape{nh::GetWealthLevel, "GetWealthLevel", ResultKind::integer, ""},
    CommandShape{nh::DoesPedExist, "DoesPedExist", ResultKind::boolean, "p"},
    CommandShape{nh::IsPedDead, "IsPedDead", ResultKind::boolean, "p"},
    CommandShape{nh::IsPedOnFoot, "IsPedOnFoot", ResultKind::boolean, "p"},
    CommandShape{nh::IsPedInAnyVehicle, "IsPedInAnyVehicle", ResultKind::boolean, "p"},
    CommandShape{nh::IsPedInVehicle, "IsPedInVehicle", ResultKind::boolean, "pv"},
    CommandShape{nh::IsPedHostileToPed, "IsPedHostileToPed", ResultKind::boolean, "ppi"},
    CommandShape{nh::GetPedCoordinates, "GetPedCoordinates", ResultKind::none, "pFFF"},
    CommandShape{nh::GetPedModel, "GetPedModel", ResultKind::none, "pI"},
    CommandShape{nh::GetVehiclePedIsIn, "GetVehiclePedIsIn", ResultKind::none, "pV"},
    CommandShape{nh::FindRandomPedNear, "FindRandomPedNear", ResultKind::boolean, "ffffiiP"},
    CommandShape{nh::AllowRandomPedSearch, "AllowRandomPedSearch", ResultKind::none, "B"},
    CommandShape{nh::IsPedKeptByScript, "IsPedKeptByScript", ResultKind::boolean, "p"},
    CommandShape{nh::MakePedKeptByScript, "MakePedKeptByScript", ResultKind::none, "p"},
    CommandShape{nh::ClearPedOrders, "ClearPedOrders", ResultKind::none, "p"},
    CommandShape{nh::ClearPedState, "ClearPedState", ResultKind::none, "p"},
    CommandShape{nh::ReleasePed, "ReleasePed", ResultKind::none, "P"},
    CommandShape{nh::StopPedTasks, "StopPedTasks", ResultKind::none, "p"},
    CommandShape{nh::StopPedSecondaryTasks, "StopPedSecondaryTasks", ResultKind::none, "p"},
    CommandShape{nh::SetPedKeepsTasks, "SetPedKeepsTasks", ResultKind::none, "pB"},
    CommandShape{nh::SetNextTaskPace, "SetNextTaskPace", ResultKind::none, "i"},
    CommandShape{nh::TaskEnterVehicleAsPassenger, "TaskEnterVehicleAsPassenger", ResultKind::none, "pvii"},
    CommandShape{nh::TaskFollowPed, "TaskFollowPed", ResultKind::none, "ppiff"},
    CommandShape{nh::TaskLookAtPed, "TaskLookAtPed", ResultKind::none, "ppii"},
    CommandShape{nh::TaskTurnToFacePed, "TaskTurnToFacePed", ResultKind::none, "pp"},
    CommandShape{nh::SayPedSpeech, "SayPedSpeech", ResultKind::none, "ptBBi"},
    CommandShape{nh::GetVehicleDriver, "GetVehicleDriver", ResultKind::none, "vP"},
    CommandShape{nh::GetVehicleModel, "GetVehicleModel", ResultKind::none, "vI"},
    CommandShape{nh::GetVehicleCoordinates, "GetVehicleCoordinates", ResultKind::none, "vFFF"},
    CommandShape{nh::GetVehicleSpeed, "GetVehicleSpeed", ResultKind::none, "vF"},
    CommandShape{nh::GetVehicleHealth, "GetVehicleHealth", ResultKind::none, "vI"},
    CommandShape{nh::GetVehicleDirtLevel, "GetVehicleDirtLevel", ResultKind::none, "vF"},
    CommandShape{nh::IsVehicleWrecked, "IsVehicleWrecked", ResultKind::boolean, "v"},
    CommandShape{nh::IsVehicleImmobilised, "IsVehicleImmobilised", ResultKind::boolean, "v"},
    CommandShape{nh::GetVehiclePassengerSeatCount, "GetVehiclePassengerSeatCount", ResultKind::none, "vI"},
    CommandShape{nh::IsVehicleSeatFree, "IsVehicleSeatFree", ResultKind::boolean, "vi"},
    CommandShape{nh::GetVehiclePassengerCount, "GetVehiclePassengerCount", ResultKind::none, "vI"},
    CommandShape{nh::GetOffsetFromVehicle, "GetOffsetFromVehicle", ResultKind::none, "vfffFFF"},
    CommandShape{nh::CreateGroup, "CreateGroup", ResultKind::none, "iGB"},
    CommandShape{nh::DoesGroupExist, "DoesGroupExist", ResultKind::boolean, "g"},
    CommandShape{nh::RemoveGroup, "RemoveGroup", ResultKind::none, "g"},
    CommandShape{nh::SetGroupOption, "SetGroupOption", ResultKind::none, "gi"},
    CommandShape{nh::SetGroupRange, "SetGroupRange", ResultKind::none, "gf"},
    CommandShape{nh::SetGroupLeader, "SetGroupLeader", ResultKind::none, "gp"},
    CommandShape{nh::AddPedToGroup, "AddPedToGroup", ResultKind::none, "gp"},
    CommandShape{nh::AddBlipForPed, "AddBlipForPed", ResultKind::none, "pL"},
    CommandShape{nh::AddBlipForCoord, "AddBlipForCoord", ResultKind::none, "fffL"},
    CommandShape{nh::RemoveBlip, "RemoveBlip", ResultKind::none, "b"},
    CommandShape{nh::SetBlipColour, "SetBlipColour", ResultKind::none, "bi"},
    CommandShape{nh::SetBlipDisplay, "SetBlipDisplay", ResultKind::none, "bi"},
    CommandShape{nh::SetBlipScale, "SetBlipScale", ResultKind::none, "bf"},
    CommandShape{nh::SetBlipRoute, "SetBlipRoute", ResultKind::none, "bB"},
    CommandShape{nh::DrawColouredMarker, "DrawColouredMarker", ResultKind::none, "fffffiiii"},
    CommandShape{nh::GetDistance2D, "GetDistance2D", ResultKind::none, "ffffF"},
    CommandShape{nh::GetClosestPathNode, "GetClosestPathNode", ResultKind::boolean, "ffffiNNNNN"},
    CommandShape{nh::GetGroundHeight, "GetGroundHeight", ResultKind::none, "fffF"},
    CommandShape{nh::GetPlaceKeysAt, "GetPlaceKeysAt", ResultKind::none, "fffII"},
    CommandShape{nh::GetKeyText, "GetKeyText", ResultKind::text, "i"},
    CommandShape{nh::GetTimeOfDay, "GetTimeOfDay", ResultKind::none, "II"},
    CommandShape{nh::GetDayOfWeek, "GetDayOfWeek", ResultKind::integer, ""},
    CommandShape{nh::DrawRect, "DrawRect", ResultKind::none, "ffffiiii"},
    CommandShape{nh::SetTextScale, "SetTextScale", ResultKind::none, "ff"},
    CommandShape{nh::SetTextColour, "SetTextColour", ResultKind::none, "iiii"},
    CommandShape{nh::DisplayText, "DisplayText", ResultKind::none, "fftt"},
};

}  // namespace

// Compares hashes from the first row on and gives null for one that is in no row. As an example of
// a row found, GetClosestPathNode has "ffffiNNNNN": four floats and an integer in, then five
// vectors out, ten slots in all. Upper case does not always mean an output, since B is a bool
// passed in. CreateGroup's "iGB" is thus an integer in, a group out and a bool in, which also
// shows that outputs need not come last. The row and its strings are constants that outlive any
// caller, so nothing is to be freed.
const CommandShape* shapeOf(NativeHash hash) {
    // The name plays no part in the match: a row whose name and hash disagreed would be found by
    // its hash and report the wrong name. When nothing matches, find_if gives end(), an address
    // past the last row that must not be read, hence the change to null.
    const auto* found = std::find_if(kShapes.begin(), kShapes.end(), [&](const CommandShape& s) { return s.hash == hash; });
    return found == kShapes.end() ? nullptr : found;
}

// Counts commands, not slots: 72 with the rows above. The length comes from the initialiser, so a
// new row extends it by itself. A command left out of the table is no error when building; it
// shows only in this count and in shapeOf giving null for its hash.
std::size_t shapeCount() { return kShapes.size(); }
