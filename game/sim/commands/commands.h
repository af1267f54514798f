#pragma once
// The simulated host's handler for each command of the catalogue, acting on
// a world. Its row of the command table (command_table.cpp) gives it its hash
// and shape, and it is only called when the call block holds at least the
// slots the shape lists.
#include "host/native_call_context.h"
#include "sim/world/world.h"

namespace sim_commands {

using Command = void(SimWorld&, NativeCallContext&);

// Player and input
Command GetPlayerIndex, GetPlayerHandle, IsPlayerActive, GetPlayerPed, IsPlayerHornPressed, IsKeyPressed,
    AddPlayerMoney, GetPlayerWantedLevel, GetWealthLevel;
// Pedestrians
Command DoesPedExist, IsPedDead, IsPedOnFoot, IsPedInAnyVehicle, IsPedInVehicle, IsPedHostileToPed,
    GetPedCoordinates, GetPedModel, GetVehiclePedIsIn, FindRandomPedNear, AllowRandomPedSearch, IsPedKeptByScript,
    MakePedKeptByScript, ClearPedOrders, ClearPedState, ReleasePed, SayPedSpeech;
// Pedestrian orders
Command StopPedTasks, StopPedSecondaryTasks, SetPedKeepsTasks, SetNextTaskPace, TaskEnterVehicleAsPassenger,
    TaskFollowPed, TaskLookAtPed, TaskTurnToFacePed;
// Vehicles
Command GetVehicleDriver, GetVehicleModel, GetVehicleCoordinates, GetVehicleSpeed, GetVehicleHealth,
    GetVehicleDirtLevel, IsVehicleWrecked, IsVehicleImmobilised, GetVehiclePassengerSeatCount, IsVehicleSeatFree,
    GetVehiclePassengerCount, GetOffsetFromVehicle;
// Groups
Command CreateGroup, DoesGroupExist, RemoveGroup, SetGroupOption, SetGroupRange, SetGroupLeader, AddPedToGroup;
// Map markers and route
Command AddBlipForPed, AddBlipForCoord, RemoveBlip, SetBlipColour, SetBlipDisplay, SetBlipScale, SetBlipRoute;
// World, places and time
Command GetDistance2D, GetClosestPathNode, GetGroundHeight, GetPlaceKeysAt, GetKeyText, GetTimeOfDay,
    GetDayOfWeek;
// Screen drawing
Command DrawRect, SetTextScale, SetTextColour, DisplayText, DrawColouredMarker;

}  // namespace sim_commands
