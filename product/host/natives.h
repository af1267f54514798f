/*
 * Thin typed wrappers turn a C++ call into a host command: each picks its constant from
 * native_hash, and the argument types decide how invokeNative packs each value into a 32-bit slot.
 * Answers come back by two routes, as a return value read from slot 0 or through pointers the
 * caller supplies. No wrapper reports that the host has no handler: the return value is then 0,
 * false or null and the pointed-to variables keep their contents, so a caller has to preset its
 * outputs to something that means no answer. The wrappers keep no state of their own.
 */
#pragma once
// The host commands the job uses, one typed entry point each. Every entry
// point forwards to invokeNative with its hash and its arguments in the order
// the host's handler reads them. Arguments that every caller passes with the
// same value are fixed here rather than repeated at each call.
//
// Index
//   [SECTION] Player and input
//   [SECTION] Pedestrians
//   [SECTION] Vehicles
//   [SECTION] Groups
//   [SECTION] Map markers and route
//   [SECTION] World, places and time
//   [SECTION] Screen drawing
#include <cstdint>

#include "host/host_types.h"
#include "host/invoker.h"

namespace native_hash {
// Player and input
inline constexpr NativeHash GetPlayerIndex = 0x62E319C6;
// The constants share their names with the wrappers below; the namespace keeps the two apart, so a
// wrapper has to write native_hash:: in front. The compiler cannot check a value here: one the
// host does not know makes findNativeHandler return null, and the command quietly answers 0.
inline constexpr NativeHash GetPlayerHandle = 0x5996315E;
inline constexpr NativeHash IsPlayerActive = 0x30CD2F1F;
inline constexpr NativeHash GetPlayerPed = 0x511454A9;
inline constexpr NativeHash IsPlayerHornPressed = 0x583A7A8B;
inline constexpr NativeHash IsKeyPressed = 0x540D127D;
inline constexpr NativeHash AddPlayerMoney = 0x537379A8;
inline constexpr NativeHash GetPlayerWantedLevel = 0x12AA6D71;
inline constexpr NativeHash GetWealthLevel = 0x4B7B5F77;
// Pedestrians
inline constexpr NativeHash DoesPedExist = 0x46531797;
inline constexpr NativeHash IsPedDead = 0x4ECB2267;
inline constexpr NativeHash IsPedOnFoot = 0x10A86CF4;
inline constexpr NativeHash IsPedInAnyVehicle = 0x1DBD7385;
inline constexpr NativeHash IsPedInVehicle = 0x309C265B;
inline constexpr NativeHash IsPedHostileToPed = 0x1DD624A0;
inline constexpr NativeHash GetPedCoordinates = 0x2B5C06E6;
inline constexpr NativeHash GetPedModel = 0x0A3D60CE;
inline constexpr NativeHash GetVehiclePedIsIn = 0x1B067237;
inline constexpr NativeHash FindRandomPedNear = 0x0F4B0239;
inline constexpr NativeHash AllowRandomPedSearch = 0x6EEE7E6C;
inline constexpr NativeHash IsPedKeptByScript = 0x05801768;
inline constexpr NativeHash MakePedKeptByScript = 0x60EC0540;
inline constexpr NativeHash ClearPedOrders = 0x1114089D;
inline constexpr NativeHash ClearPedState = 0x43F5151F;
inline constexpr NativeHash ReleasePed = 0x0B774604;
inline constexpr NativeHash StopPedTasks = 0x4AB470F3;
inline constexpr NativeHash StopPedSecondaryTasks = 0x3C116620;
inline constexpr NativeHash SetPedKeepsTasks = 0x264009D3;
inline constexpr NativeHash SetNextTaskPace = 0x02033258;
inline constexpr NativeHash TaskEnterVehicleAsPassenger = 0x0A2C70AF;
inline constexpr NativeHash TaskFollowPed = 0x658028BA;
inline constexpr NativeHash TaskLookAtPed = 0x2DD35B3F;
inline constexpr NativeHash TaskTurnToFacePed = 0x0A462B7A;
inline constexpr NativeHash SayPedSpeech = 0x5CF149C8;
// Vehicles
inline constexpr NativeHash GetVehicleDriver = 0x22457083;
inline constexpr NativeHash GetVehicleModel = 0x5FF84497;
inline constexpr NativeHash GetVehicleCoordinates = 0x2D432EAB;
inline constexpr NativeHash GetVehicleSpeed = 0x16DD2D00;
inline constexpr NativeHash GetVehicleHealth = 0x4D417CD3;
inline constexpr NativeHash GetVehicleDirtLevel = 0x571152F5;
inline constexpr NativeHash IsVehicleWrecked = 0x189A2BB1;
inline constexpr NativeHash IsVehicleImmobilised = 0x0FF342B2;
inline constexpr NativeHash GetVehiclePassengerSeatCount = 0x554014F1;
inline constexpr NativeHash IsVehicleSeatFree = 0x1BDA0DA5;
inline constexpr NativeHash GetVehiclePassengerCount = 0x5BE30681;
inline constexpr NativeHash GetOffsetFromVehicle = 0x7F8D3DD9;
// Groups
inline constexpr NativeHash CreateGroup = 0x78300C0C;
inline constexpr NativeHash DoesGroupExist = 0x3D385F6D;
inline constexpr NativeHash RemoveGroup = 0x250C2D39;
inline constexpr NativeHash SetGroupOption = 0x64B9757E;
inline constexpr NativeHash SetGroupRange = 0x22DD329E;
inline constexpr NativeHash SetGroupLeader = 0x04C85E23;
inline constexpr NativeHash AddPedToGroup = 0x5E0F611E;
// Map markers and route
inline constexpr NativeHash AddBlipForPed = 0x19A64C5D;
inline constexpr NativeHash AddBlipForCoord = 0x3E7D3074;
inline constexpr NativeHash RemoveBlip = 0x7BBF3625;
inline constexpr NativeHash SetBlipColour = 0x1D8800E3;
inline constexpr NativeHash SetBlipDisplay = 0x3ACC1794;
inline constexpr NativeHash SetBlipScale = 0x44D349D9;
inline constexpr NativeHash SetBlipRoute = 0x7B8D68E7;
inline constexpr NativeHash DrawColouredMarker = 0x309860C4;
// World, places and time
inline constexpr NativeHash GetDistance2D = 0x687107CA;
inline constexpr NativeHash GetClosestPathNode = 0x63C00DE7;
inline constexpr NativeHash GetGroundHeight = 0x6D902EE3;
inline constexpr NativeHash GetPlaceKeysAt = 0x49763A4F;
inline constexpr NativeHash GetKeyText = 0x16E14EA4;
inline constexpr NativeHash GetTimeOfDay = 0x384B3876;
inline constexpr NativeHash GetDayOfWeek = 0x39FD432B;
// Screen drawing
inline constexpr NativeHash DrawRect = 0x3B2526E3;
inline constexpr NativeHash SetTextScale = 0x02C069E5;
inline constexpr NativeHash SetTextColour = 0x19C967B5;
inline constexpr NativeHash DisplayText = 0x661B239A;
}  // namespace native_hash

// Output buffer for the results of GetClosestPathNode that the job never
// reads. Each one is sized for a vector so that whatever the host writes
// through it lands inside the buffer.
struct UnreadPathNodeOutputs {
    // One 16-byte row for each unread pointer. copyBackVectors writes three floats, 12 bytes,
    // through a registered pointer, so a row holds a whole vector with 4 bytes to spare.
    float values[4][4] = {};
};

// ---------------------------------------------------------------------------
// [SECTION] Player and input
// ---------------------------------------------------------------------------
inline PlayerIndex GetPlayerIndex() { return invokeNative<PlayerIndex>(native_hash::GetPlayerIndex); }
// Index and handle are both std::int32_t, so the compiler accepts one in place of the other. The
// index goes to this wrapper, GetPlayerPed, AddPlayerMoney and GetPlayerWantedLevel; the result of
// this one goes to IsPlayerActive and IsPlayerHornPressed.
inline std::int32_t GetPlayerHandle(PlayerIndex player) {
    return invokeNative<std::int32_t>(native_hash::GetPlayerHandle, player);
}
// Only the low byte of the result slot counts: 0x101 reads as true, 0x100 as false.
inline bool IsPlayerActive(std::int32_t playerHandle) {
    return invokeNative<bool>(native_hash::IsPlayerActive, playerHandle);
}
// The handle arrives through `ped`, whose address fills the second slot; there is no return value
// to tell whether it was written.
inline void GetPlayerPed(PlayerIndex player, PedHandle* ped) {
    invokeNative(native_hash::GetPlayerPed, player, ped);
}
inline bool IsPlayerHornPressed(std::int32_t playerHandle) {
    return invokeNative<bool>(native_hash::IsPlayerHornPressed, playerHandle);
}
inline bool IsKeyPressed(std::int32_t scanCode) { return invokeNative<bool>(native_hash::IsKeyPressed, scanCode); }
// The sign survives the unsigned slot as two's complement: an amount of -5 is packed as
// 0xFFFFFFFB.
inline void AddPlayerMoney(PlayerIndex player, std::int32_t amount) {
    invokeNative(native_hash::AddPlayerMoney, player, amount);
}
inline void GetPlayerWantedLevel(PlayerIndex player, std::int32_t* level) {
    invokeNative(native_hash::GetPlayerWantedLevel, player, level);
}
// With no arguments slot 0 starts at 0, so 0 is also the answer when a handler writes nothing.
inline std::int32_t GetWealthLevel() { return invokeNative<std::int32_t>(native_hash::GetWealthLevel); }

// ---------------------------------------------------------------------------
// [SECTION] Pedestrians
// ---------------------------------------------------------------------------
inline bool DoesPedExist(PedHandle ped) { return invokeNative<bool>(native_hash::DoesPedExist, ped); }
// False is also what a missing handler gives, so it does not prove that the ped is alive.
inline bool IsPedDead(PedHandle ped) { return invokeNative<bool>(native_hash::IsPedDead, ped); }
// Not to be replaced by negating IsPedInAnyVehicle: they are two separate commands, and without
// handlers both answer false.
inline bool IsPedOnFoot(PedHandle ped) { return invokeNative<bool>(native_hash::IsPedOnFoot, ped); }
inline bool IsPedInAnyVehicle(PedHandle ped) { return invokeNative<bool>(native_hash::IsPedInAnyVehicle, ped); }
// PedHandle and VehicleHandle are aliases of the same integer type, so swapped arguments compile
// without a warning and reach the host in the wrong slots.
inline bool IsPedInVehicle(PedHandle ped, VehicleHandle vehicle) {
    return invokeNative<bool>(native_hash::IsPedInVehicle, ped, vehicle);
}
// `ped` takes the first slot and `other` the second, so the question has a direction; the third
// slot is fixed at 0.
inline bool IsPedHostileToPed(PedHandle ped, PedHandle other) {
    return invokeNative<bool>(native_hash::IsPedHostileToPed, ped, other, 0);
}
// Each coordinate has its own pointer and slot, so the three floats need not lie next to each
// other, unlike the Vec3 given to GetClosestPathNode.
inline void GetPedCoordinates(PedHandle ped, float* x, float* y, float* z) {
    invokeNative(native_hash::GetPedCoordinates, ped, x, y, z);
}
inline void GetPedModel(PedHandle ped, ModelId* model) { invokeNative(native_hash::GetPedModel, ped, model); }
inline void GetVehiclePedIsIn(PedHandle ped, VehicleHandle* vehicle) {
    invokeNative(native_hash::GetVehiclePedIsIn, ped, vehicle);
}
// Seven slots: four floats as bit patterns, the fixed integers 1 and 0, then the address for the
// handle found. Look at the returned bool before using `*ped`, which may still hold its preset
// value.
inline bool FindRandomPedNear(float x, float y, float z, float radius, PedHandle* ped) {
    return invokeNative<bool>(native_hash::FindRandomPedNear, x, y, z, radius, 1, 0, ped);
}
// The fixed true is packed as 1; this wrapper offers no way to send false.
inline void AllowRandomPedSearch() { invokeNative(native_hash::AllowRandomPedSearch, true); }
inline bool IsPedKeptByScript(PedHandle ped) { return invokeNative<bool>(native_hash::IsPedKeptByScript, ped); }
inline void MakePedKeptByScript(PedHandle ped) { invokeNative(native_hash::MakePedKeptByScript, ped); }
inline void ClearPedOrders(PedHandle ped) { invokeNative(native_hash::ClearPedOrders, ped); }
inline void ClearPedState(PedHandle ped) { invokeNative(native_hash::ClearPedState, ped); }
// Takes the address of the caller's handle variable, not the handle.
inline void ReleasePed(PedHandle* ped) { invokeNative(native_hash::ReleasePed, ped); }
inline void StopPedTasks(PedHandle ped) { invokeNative(native_hash::StopPedTasks, ped); }
inline void StopPedSecondaryTasks(PedHandle ped) { invokeNative(native_hash::StopPedSecondaryTasks, ped); }
inline void SetPedKeepsTasks(PedHandle ped, bool keep) { invokeNative(native_hash::SetPedKeepsTasks, ped, keep); }
inline void SetNextTaskPace(std::int32_t pace) { invokeNative(native_hash::SetNextTaskPace, pace); }
// The seat belongs in the fourth slot, behind the fixed 0; dropping that 0 would move the seat
// into the third.
inline void TaskEnterVehicleAsPassenger(PedHandle ped, VehicleHandle vehicle, std::int32_t seat) {
    invokeNative(native_hash::TaskEnterVehicleAsPassenger, ped, vehicle, 0, seat);
}
inline void TaskFollowPed(PedHandle ped, PedHandle leader, float offset) {
    // The literal types matter, because they choose the packing: 60000 goes in as an integer,
    // while -1.0f goes in as 0xBF800000. Written as -1 it would become 0xFFFFFFFF, a different
    // slot value.
    invokeNative(native_hash::TaskFollowPed, ped, leader, 60000, offset, -1.0f);
}
inline void TaskLookAtPed(PedHandle ped, PedHandle target) {
    invokeNative(native_hash::TaskLookAtPed, ped, target, 0, 1);
}
inline void TaskTurnToFacePed(PedHandle ped, PedHandle target) {
    invokeNative(native_hash::TaskTurnToFacePed, ped, target);
}
// Only the address of `context` is packed, so the text has to stay alive at least until the call
// returns. The two true values and the 1 all become a slot value of 1.
inline void SayPedSpeech(PedHandle ped, const char* context) {
    invokeNative(native_hash::SayPedSpeech, ped, context, true, true, 1);
}

// ---------------------------------------------------------------------------
// [SECTION] Vehicles
// ---------------------------------------------------------------------------
inline void GetVehicleDriver(VehicleHandle vehicle, PedHandle* driver) {
    invokeNative(native_hash::GetVehicleDriver, vehicle, driver);
}
inline void GetVehicleModel(VehicleHandle vehicle, ModelId* model) {
    invokeNative(native_hash::GetVehicleModel, vehicle, model);
}
inline void GetVehicleCoordinates(VehicleHandle vehicle, float* x, float* y, float* z) {
    invokeNative(native_hash::GetVehicleCoordinates, vehicle, x, y, z);
}
// Speed comes back as a float but health, below, as an integer. A slot carries only the address,
// so the pointer type in the signature is the one thing that stops a caller from reading the bits
// as the wrong kind.
inline void GetVehicleSpeed(VehicleHandle vehicle, float* speed) {
    invokeNative(native_hash::GetVehicleSpeed, vehicle, speed);
}
inline void GetVehicleHealth(VehicleHandle vehicle, std::int32_t* health) {
    invokeNative(native_hash::GetVehicleHealth, vehicle, health);
}
inline void GetVehicleDirtLevel(VehicleHandle vehicle, float* dirt) {
    invokeNative(native_hash::GetVehicleDirtLevel, vehicle, dirt);
}
inline bool IsVehicleWrecked(VehicleHandle vehicle) { return invokeNative<bool>(native_hash::IsVehicleWrecked, vehicle); }
inline bool IsVehicleImmobilised(VehicleHandle vehicle) {
    return invokeNative<bool>(native_hash::IsVehicleImmobilised, vehicle);
}
inline void GetVehiclePassengerSeatCount(VehicleHandle vehicle, std::int32_t* count) {
    invokeNative(native_hash::GetVehiclePassengerSeatCount, vehicle, count);
}
// `seat` is passed on as given, with no check here against GetVehiclePassengerSeatCount.
inline bool IsVehicleSeatFree(VehicleHandle vehicle, std::int32_t seat) {
    return invokeNative<bool>(native_hash::IsVehicleSeatFree, vehicle, seat);
}
inline void GetVehiclePassengerCount(VehicleHandle vehicle, std::int32_t* count) {
    invokeNative(native_hash::GetVehiclePassengerCount, vehicle, count);
}
// The first three floats go in by value, the last three are addresses the result is written to;
// with the vehicle that makes seven slots.
inline void GetOffsetFromVehicle(VehicleHandle vehicle, float dx, float dy, float dz, float* x, float* y, float* z) {
    invokeNative(native_hash::GetOffsetFromVehicle, vehicle, dx, dy, dz, x, y, z);
}

// ---------------------------------------------------------------------------
// [SECTION] Groups
// ---------------------------------------------------------------------------
inline void CreateGroup(GroupHandle* group) { invokeNative(native_hash::CreateGroup, 0, group, true); }
inline bool DoesGroupExist(GroupHandle group) { return invokeNative<bool>(native_hash::DoesGroupExist, group); }
inline void RemoveGroup(GroupHandle group) { invokeNative(native_hash::RemoveGroup, group); }
// The second slot is fixed at 1, so the option cannot be given another value through this wrapper.
inline void SetGroupOption(GroupHandle group) { invokeNative(native_hash::SetGroupOption, group, 1); }
inline void SetGroupRange(GroupHandle group, float range) { invokeNative(native_hash::SetGroupRange, group, range); }
inline void SetGroupLeader(GroupHandle group, PedHandle leader) {
    invokeNative(native_hash::SetGroupLeader, group, leader);
}
// The group comes first and the ped second; both are the same integer type, so a swap would
// compile.
inline void AddPedToGroup(GroupHandle group, PedHandle ped) { invokeNative(native_hash::AddPedToGroup, group, ped); }

// ---------------------------------------------------------------------------
// [SECTION] Map markers and route
// ---------------------------------------------------------------------------
inline void AddBlipForPed(PedHandle ped, BlipHandle* blip) { invokeNative(native_hash::AddBlipForPed, ped, blip); }
inline void AddBlipForCoord(float x, float y, float z, BlipHandle* blip) {
    invokeNative(native_hash::AddBlipForCoord, x, y, z, blip);
}
// Takes the handle by value, so the caller's variable still holds the old number afterwards and
// has to be reset by the caller if it doubles as a "have a blip" flag.
inline void RemoveBlip(BlipHandle blip) { invokeNative(native_hash::RemoveBlip, blip); }
inline void SetBlipColour(BlipHandle blip, std::int32_t colour) { invokeNative(native_hash::SetBlipColour, blip, colour); }
inline void SetBlipDisplay(BlipHandle blip, std::int32_t mode) { invokeNative(native_hash::SetBlipDisplay, blip, mode); }
inline void SetBlipScale(BlipHandle blip, float scale) { invokeNative(native_hash::SetBlipScale, blip, scale); }
inline void SetBlipRoute(BlipHandle blip, bool route) { invokeNative(native_hash::SetBlipRoute, blip, route); }
// The signature also converts: an integer 1 given for `sizeA` becomes 1.0f and is packed as
// 0x3F800000, whereas the same 1 passed straight to invokeNative would be packed as 1.
inline void DrawColouredMarker(float x, float y, float z, float sizeA, float sizeB, std::int32_t r, std::int32_t g,
                               std::int32_t b, std::int32_t a) {
    invokeNative(native_hash::DrawColouredMarker, x, y, z, sizeA, sizeB, r, g, b, a);
}

// ---------------------------------------------------------------------------
// [SECTION] World, places and time
// ---------------------------------------------------------------------------
inline void GetDistance2D(float x1, float y1, float x2, float y2, float* distance) {
    // Takes no heights, so two points one above the other count as being at the same place.
    invokeNative(native_hash::GetDistance2D, x1, y1, x2, y2, distance);
}
inline bool GetClosestPathNode(float x, float y, float z, Vec3* node) {
    // A local is enough: invokeNative copies vector results back before it returns, while this
    // buffer still exists.
    UnreadPathNodeOutputs unread;
    // Ten slots, the most of these commands and within the 16 allowed. `node` is one pointer to
    // three consecutive floats, which is the shape copyBackVectors writes; the four rows of
    // `unread` decay to float pointers and fill the last four slots.
    return invokeNative<bool>(native_hash::GetClosestPathNode, x, y, z, 1.0f, 1, node, unread.values[0],
                              unread.values[1], unread.values[2], unread.values[3]);
}
inline void GetGroundHeight(float x, float y, float* height) {
    // The third slot is fixed at 50.0f, so the caller's own height has no influence on the answer.
    // It must stay a float literal: 50 would be packed as an integer and not as 0x42480000.
    invokeNative(native_hash::GetGroundHeight, x, y, 50.0f, height);
}
inline void GetPlaceKeysAt(float x, float y, float z, std::int32_t* keyA, std::int32_t* keyB) {
    invokeNative(native_hash::GetPlaceKeysAt, x, y, z, keyA, keyB);
}
// The slot is read back as a pointer, and it is null when the host has no handler, so check it
// before reading the text.
inline const char* GetKeyText(std::int32_t key) { return invokeNative<const char*>(native_hash::GetKeyText, key); }
inline void GetTimeOfDay(std::int32_t* hour, std::int32_t* minute) {
    invokeNative(native_hash::GetTimeOfDay, hour, minute);
}
// A result of 0 cannot be told from no answer, since both read as 0.
inline std::int32_t GetDayOfWeek() { return invokeNative<std::int32_t>(native_hash::GetDayOfWeek); }

// ---------------------------------------------------------------------------
// [SECTION] Screen drawing
// ---------------------------------------------------------------------------
inline void DrawRect(float cx, float cy, float width, float height, std::int32_t alpha) {
    // Three fixed zeros stand between the size and `alpha`, which is therefore the only one of the
    // last four values a caller can vary.
    invokeNative(native_hash::DrawRect, cx, cy, width, height, 0, 0, 0, alpha);
}
inline void SetTextScale(float sx, float sy) { invokeNative(native_hash::SetTextScale, sx, sy); }
inline void SetTextColour(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) {
    invokeNative(native_hash::SetTextColour, r, g, b, a);
}
inline void DisplayText(float x, float y, const char* text) {
    // Two addresses are packed here, the literal "STRING" and the caller's `text`; the text itself
    // is not copied, so its buffer must last until the call returns.
    invokeNative(native_hash::DisplayText, x, y, "STRING", text);
}
