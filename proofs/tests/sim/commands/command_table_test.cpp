// The simulated host answers every command of the catalogue, and only those.
#include <algorithm>
#include <array>
#include <set>

#include "host/host_address_table.h"
#include "host/natives.h"
#include "sim/commands/command_shapes.h"
#include "sim/commands/command_table.h"
#include "tests/sim/sim_fixture.h"

namespace {

namespace nh = native_hash;

// Checks how commands are looked up and dispatched, against a list of hashes kept by hand here. A
// lookup goes through findNativeHandler, which heeds the state of the attached world, or through
// simHandlerFor, which some tests use to run a handler on a call block they filled themselves.
// Each call that runs adds to a count and, if wanted, leaves a record in the world, and beginFrame
// clears both. A hash added to this list needs a handler of its own, a shape and a higher expected
// count, or the tests below fail.
constexpr std::array kCatalogue = {
    nh::GetPlayerIndex, nh::GetPlayerHandle, nh::IsPlayerActive, nh::GetPlayerPed, nh::IsPlayerHornPressed,
    nh::IsKeyPressed, nh::AddPlayerMoney, nh::GetPlayerWantedLevel, nh::GetWealthLevel,
    nh::DoesPedExist, nh::IsPedDead, nh::IsPedOnFoot, nh::IsPedInAnyVehicle, nh::IsPedInVehicle,
    nh::IsPedHostileToPed, nh::GetPedCoordinates, nh::GetPedModel, nh::GetVehiclePedIsIn, nh::FindRandomPedNear,
    nh::AllowRandomPedSearch, nh::IsPedKeptByScript, nh::MakePedKeptByScript, nh::ClearPedOrders,
    nh::ClearPedState, nh::ReleasePed, nh::StopPedTasks, nh::StopPedSecondaryTasks, nh::SetPedKeepsTasks,
    nh::SetNextTaskPace, nh::TaskEnterVehicleAsPassenger, nh::TaskFollowPed, nh::TaskLookAtPed,
    nh::TaskTurnToFacePed, nh::SayPedSpeech,
    nh::GetVehicleDriver, nh::GetVehicleModel, nh::GetVehicleCoordinates, nh::GetVehicleSpeed,
    nh::GetVehicleHealth, nh::GetVehicleDirtLevel, nh::IsVehicleWrecked, nh::IsVehicleImmobilised,
    nh::GetVehiclePassengerSeatCount, nh::IsVehicleSeatFree, nh::GetVehiclePassengerCount,
    nh::GetOffsetFromVehicle,
    nh::CreateGroup, nh::DoesGroupExist, nh::RemoveGroup, nh::SetGroupOption, nh::SetGroupRange,
    nh::SetGroupLeader, nh::AddPedToGroup,
    nh::AddBlipForPed, nh::AddBlipForCoord, nh::RemoveBlip, nh::SetBlipColour, nh::SetBlipDisplay,
    nh::SetBlipScale, nh::SetBlipRoute, nh::DrawColouredMarker,
    nh::GetDistance2D, nh::GetClosestPathNode, nh::GetGroundHeight, nh::GetPlaceKeysAt, nh::GetKeyText,
    nh::GetTimeOfDay, nh::GetDayOfWeek,
    nh::DrawRect, nh::SetTextScale, nh::SetTextColour, nh::DisplayText,
};

using CommandTableTest = SimHostTest;

// Sets do the counting: they drop repeats, so a set is as large as the list only if no two entries
// are the same. The hashes are compared with 72 first, because a hash listed twice would also
// yield one handler twice and put the blame on the handler table.
TEST_F(CommandTableTest, EveryCatalogueCommandHasItsOwnHandler) {
    ASSERT_EQ(std::set<NativeHash>(kCatalogue.begin(), kCatalogue.end()).size(), 72u) << "a hash listed twice";
    std::set<NativeHandler> handlers;
    for (NativeHash hash : kCatalogue) {
        const NativeHandler handler = simHandlerFor(hash);
        EXPECT_NE(handler, nullptr) << std::hex << hash;
        EXPECT_EQ(findNativeHandler(hash), handler) << std::hex << hash;
        handlers.insert(handler);
    }
    // If two hashes led to one handler, the set would hold 71 entries, not 72.
    EXPECT_EQ(handlers.size(), kCatalogue.size());
}

// The fuzzers' hostile host and the transcript test read every command by
// its shape: each command of the catalogue has one, and only those do.
TEST(CommandShapes, EveryCatalogueCommandHasAShapeAndNoOtherDoes) {
    for (NativeHash hash : kCatalogue) {
        const CommandShape* shape = shapeOf(hash);
        ASSERT_NE(shape, nullptr) << std::hex << hash;
        EXPECT_EQ(shape->hash, hash);
    }
    // Each listed hash was found above, so an equal count leaves no room for a shape outside the
    // list. This rests on the list having no repeats, which the handler test asserts.
    EXPECT_EQ(shapeCount(), kCatalogue.size());
    EXPECT_EQ(shapeOf(0x12345678), nullptr);
}

TEST_F(CommandTableTest, UnknownAndMissingHashesFindNoHandler) {
    EXPECT_EQ(simHandlerFor(0x12345678), nullptr);
    EXPECT_EQ(simHandlerFor(0), nullptr);

    // The world can hide single commands from findNativeHandler while it runs. IsPedDead is not in
    // the set and is still found.
    world.missingHashes = {nh::DoesPedExist, nh::GetKeyText};
    EXPECT_EQ(findNativeHandler(nh::DoesPedExist), nullptr);
    EXPECT_EQ(findNativeHandler(nh::GetKeyText), nullptr);
    EXPECT_NE(findNativeHandler(nh::IsPedDead), nullptr);
    EXPECT_EQ(GetKeyText(1001), nullptr);  // skipped: the invoker yields no text
}

TEST_F(CommandTableTest, WithoutAWorldNothingAnswersAndTheClockReadsZero) {
    // A clock other than zero shows that the later 0 comes from detaching the host.
    world.clockMs = 5000;
    EXPECT_EQ(readHostTimeMs(), 5000u);
    detachSimHost();
    EXPECT_EQ(findNativeHandler(nh::GetDayOfWeek), nullptr);
    EXPECT_EQ(readHostTimeMs(), 0u);
    // With no handler to call, GetTimeOfDay leaves its outputs as they were. No hour is -1, so a
    // write would show.
    std::int32_t hour = -1;
    std::int32_t minute = -1;
    GetTimeOfDay(&hour, &minute);
    EXPECT_EQ(hour, -1);
}

// Each call is counted and recorded with its slots as the caller filled them,
// before the result overwrote slot 0.
TEST_F(CommandTableTest, RecordsEachCallWithItsSlotsAsPassed) {
    const PedHandle player = world.playerPed;
    EXPECT_TRUE(DoesPedExist(player));
    SetTextColour(1, 2, 3, 255);

    ASSERT_EQ(world.commandCalls.size(), 2u);
    EXPECT_EQ(world.commandCount, 2u);
    const CommandCall& exists = world.commandCalls[0];
    EXPECT_EQ(exists.hash, nh::DoesPedExist);
    EXPECT_EQ(exists.argCount, 1);
    EXPECT_EQ(exists.slots[0], static_cast<std::uint32_t>(player));
    const CommandCall& colour = world.commandCalls[1];
    EXPECT_EQ(colour.argCount, 4);
    EXPECT_EQ((std::array{colour.slots[0], colour.slots[1], colour.slots[2], colour.slots[3]}),
              (std::array<std::uint32_t, 4>{1, 2, 3, 255}));

    // The switch stops the records but not the count: after a third call there are still 2
    // records, while commandCount is 3.
    world.recordCommandCalls = false;
    DoesPedExist(player);
    EXPECT_EQ(world.commandCalls.size(), 2u);
    EXPECT_EQ(world.commandCount, 3u);

    beginFrame(world, 16);
    EXPECT_TRUE(world.commandCalls.empty());
    EXPECT_EQ(world.commandCount, 0u);
}

// A block that brings fewer slots than the command takes is recorded, but the
// handler touches nothing: it would otherwise read slots the caller never
// filled.
TEST_F(CommandTableTest, ACallShortOfArgumentsDoesNothing) {
    float x = -1.0f;
    float y = -1.0f;
    float z = -1.0f;
    NativeCallContext ctx{};
    // Arguments and result share the slots, so an answer lands on top of the first argument.
    ctx.result = ctx.args = ctx.slots;
    // All four slots are filled below, so only the count of 3 can make the handler refuse.
    ctx.argCount = 3;
    ctx.slots[0] = static_cast<std::uint32_t>(world.playerPed);
    ctx.slots[1] = reinterpret_cast<std::uintptr_t>(&x);
    ctx.slots[2] = reinterpret_cast<std::uintptr_t>(&y);
    ctx.slots[3] = reinterpret_cast<std::uintptr_t>(&z);
    simHandlerFor(nh::GetPedCoordinates)(&ctx);
    EXPECT_EQ(x, -1.0f);
    EXPECT_EQ(y, -1.0f);
    ASSERT_EQ(world.commandCalls.size(), 1u);
    EXPECT_EQ(world.commandCalls[0].argCount, 3);

    // The same block works once the count is 4, which also shows that the refused call left the
    // ped's handle in slot 0.
    ctx.argCount = 4;
    simHandlerFor(nh::GetPedCoordinates)(&ctx);
    EXPECT_EQ(x, world.peds.at(world.playerPed).position.x);
    EXPECT_EQ(z, world.peds.at(world.playerPed).position.z);
}

}  // namespace
