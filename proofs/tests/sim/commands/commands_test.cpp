// The simulated host's handlers answer as the command catalogue says,
// called through the job's typed entry points.
#include <cstring>
#include <functional>
#include <string>

#include "host/natives.h"
#include "sim/commands/command_table.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"
#include "tests/sim/sim_fixture.h"

namespace {

namespace nh = native_hash;

using CommandsTest = SimHostTest;

// Sets up a small scene in the simulated world with the spawn and state helpers, calls commands on
// it, and compares the outputs or the world's own records with what is expected. Most calls go
// through the typed functions; where the raw slots matter, a test fills a NativeCallContext and
// runs the handler itself. Outputs are often preset to a value no right answer has, so that a
// command that wrote nothing can be told from one that wrote zero. Searches and drawing belong to
// one frame, and beginFrame ends what they left behind.
TEST_F(CommandsTest, PlayerCommandsTakeTheIndexOrTheHandleAsTheCatalogueSays) {
    const PlayerIndex index = GetPlayerIndex();
    const std::int32_t handle = GetPlayerHandle(index);
    EXPECT_EQ(index, world.playerIndex);
    EXPECT_EQ(handle, world.playerHandle);
    // The checks below pass the wrong one of the two on purpose. They would prove nothing if the
    // handle and the index were equal.
    EXPECT_NE(handle, index);

    EXPECT_TRUE(IsPlayerActive(handle));
    EXPECT_FALSE(IsPlayerActive(index));
    world.playerActive = false;
    EXPECT_FALSE(IsPlayerActive(handle));

    PedHandle ped = -1;
    GetPlayerPed(handle, &ped);
    EXPECT_EQ(ped, -1) << "the handle is not an index";
    GetPlayerPed(index, &ped);
    EXPECT_EQ(ped, world.playerPed);

    setWantedLevel(world, 2);
    std::int32_t wanted = -1;
    GetPlayerWantedLevel(index, &wanted);
    EXPECT_EQ(wanted, 2);

    // The payment is stamped with the clock at the time of the call, so the clock is set first. Of
    // the two calls only the one with the index pays, which leaves 16 and one entry, not 1016 and
    // two.
    world.clockMs = 4321;
    AddPlayerMoney(index, 16);
    AddPlayerMoney(handle, 1000);  // not an index: nobody is paid
    EXPECT_EQ(world.money, 16);
    ASSERT_EQ(world.payments.size(), 1u);
    EXPECT_EQ(world.payments[0].timeMs, 4321u);
    EXPECT_EQ(world.payments[0].amount, 16);
}

// The horn needs three things at once: the frame's input, a player in a vehicle, and the handle as
// argument. The test has hornPressed set from the start and gets false on foot, then true in the
// taxi, then false again for the index and once the input is released.
TEST_F(CommandsTest, KeysAndHornAreTheFramesInput) {
    const std::int32_t handle = GetPlayerHandle(GetPlayerIndex());
    world.keysDown = {18};
    world.hornPressed = true;
    EXPECT_TRUE(IsKeyPressed(18));
    EXPECT_FALSE(IsKeyPressed(14));
    EXPECT_FALSE(IsPlayerHornPressed(handle)) << "no horn on foot";

    putPlayerInVehicle(world, spawnVehicle(world, {}, 0.0f, sim_models::kTaxis[0], 3));
    EXPECT_TRUE(IsPlayerHornPressed(handle));
    EXPECT_FALSE(IsPlayerHornPressed(GetPlayerIndex()));
    world.hornPressed = false;
    EXPECT_FALSE(IsPlayerHornPressed(handle));
}

// A bool result fills the whole of slot 0 with 0 or 1, whatever the first
// argument left there.
TEST_F(CommandsTest, BoolResultsAreExactlyZeroOrOne) {
    // The last argument gives the car one passenger seat. The player sitting in the car does not
    // take it, so seat 0 is free and seat 1 does not exist.
    const VehicleHandle car = spawnVehicle(world, {}, 0.0f, sim_models::kSaloon, 1);
    putPlayerInVehicle(world, car);
    struct Case {
        const char* name;
        NativeHash hash;
        std::uint32_t arg0;
        std::uint32_t arg1;
        std::uint32_t expected;
    };
    // The typed functions return a bool, which would hide stray bits, so the cases carry raw slot
    // values. A handler that cleared just the low byte would leave 0x7F7F7F00 in slot 0 for the
    // missing ped, which is not 0.
    const auto ped = static_cast<std::uint32_t>(world.playerPed);
    const auto vehicle = static_cast<std::uint32_t>(car);
    const Case cases[] = {
        {"existing ped", nh::DoesPedExist, ped, 0, 1},
        {"missing ped with a zero low byte", nh::DoesPedExist, 0x7F7F7F00, 0, 0},
        {"in that vehicle", nh::IsPedInVehicle, ped, vehicle, 1},
        {"in a vehicle that does not exist", nh::IsPedInVehicle, ped, 0x7F7F7F00, 0},
        {"in any vehicle", nh::IsPedInAnyVehicle, ped, 0, 1},
        {"on foot", nh::IsPedOnFoot, ped, 0, 0},
        {"seat 0 free", nh::IsVehicleSeatFree, vehicle, 0, 1},
        {"seat 1 does not exist", nh::IsVehicleSeatFree, vehicle, 1, 0},
        {"key 0x112 is not key 0x12", nh::IsKeyPressed, 0x112, 0, 0},
    };
    // Key 0x12 is held so that the last case can fail: 0x112 cut down to one byte is 0x12, and a
    // handler that shortened its argument would answer 1.
    world.keysDown = {0x12};
    for (const Case& c : cases) {
        NativeCallContext ctx{};
        ctx.result = ctx.args = ctx.slots;
        // One block serves all the cases. A command with a single argument, such as DoesPedExist,
        // gets a spare second slot and must still answer.
        ctx.argCount = 2;
        ctx.slots[0] = c.arg0;
        ctx.slots[1] = c.arg1;
        simHandlerFor(c.hash)(&ctx);
        EXPECT_EQ(ctx.slots[0], c.expected) << c.name;
    }
}

// Given a handle that does not exist, a command leaves every output as the
// caller preset it and answers false.
TEST_F(CommandsTest, HandlesThatDoNotExistLeaveOutputsUntouched) {
    // The lambdas below use both constants without capturing them. That compiles because they are
    // constexpr and only their values are read; a call that took one by reference would need a
    // capture.
    constexpr std::int32_t kGone = 0x5A5A;
    constexpr float kPreset = -7.0f;
    const std::function<bool()> untouched[] = {
        [] { float x = kPreset, y = kPreset, z = kPreset; GetPedCoordinates(kGone, &x, &y, &z); return x == kPreset && y == kPreset && z == kPreset; },
        [] { ModelId m = 9; GetPedModel(kGone, &m); return m == 9; },
        [] { VehicleHandle v = 9; GetVehiclePedIsIn(kGone, &v); return v == 9; },
        [] { PedHandle d = 9; GetVehicleDriver(kGone, &d); return d == 9; },
        [] { ModelId m = 9; GetVehicleModel(kGone, &m); return m == 9; },
        [] { float x = kPreset, y = kPreset, z = kPreset; GetVehicleCoordinates(kGone, &x, &y, &z); return x == kPreset && z == kPreset; },
        [] { float s = kPreset; GetVehicleSpeed(kGone, &s); return s == kPreset; },
        [] { std::int32_t h = 9; GetVehicleHealth(kGone, &h); return h == 9; },
        [] { float d = kPreset; GetVehicleDirtLevel(kGone, &d); return d == kPreset; },
        [] { std::int32_t n = 9; GetVehiclePassengerSeatCount(kGone, &n); return n == 9; },
        [] { std::int32_t n = 9; GetVehiclePassengerCount(kGone, &n); return n == 9; },
        [] { float x = kPreset, y = kPreset, z = kPreset; GetOffsetFromVehicle(kGone, 0, 50, 0, &x, &y, &z); return x == kPreset && y == kPreset; },
        [] { BlipHandle b = 9; AddBlipForPed(kGone, &b); return b == 9; },
        [] { return !IsPedDead(kGone) && !IsPedOnFoot(kGone) && !IsPedInAnyVehicle(kGone) && !IsPedKeptByScript(kGone); },
        [] { return !IsVehicleWrecked(kGone) && !IsVehicleImmobilised(kGone) && !IsVehicleSeatFree(kGone, 0); },
        [] { return !DoesGroupExist(kGone) && !IsPedHostileToPed(kGone, kGone); },
    };
    int index = 0;
    for (const auto& check : untouched) EXPECT_TRUE(check()) << "case " << index++;
    // AddBlipForPed could leave its output alone and still have made a blip for nobody, so the
    // world is checked as well.
    EXPECT_TRUE(world.blips.empty());
}

// Follows one ped from its arrival to its removal. The order matters: a killed ped still exists
// and can be asked about, while a removed one cannot, so removal comes last.
TEST_F(CommandsTest, PedQueriesReportTheWorld) {
    const PedHandle ped = spawnPed(world, {10.0f, 20.0f, 15.0f}, sim_models::kRefusedPeds[1]);
    float x = 0, y = 0, z = 0;
    GetPedCoordinates(ped, &x, &y, &z);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 20.0f);
    EXPECT_EQ(z, 15.0f);
    ModelId model = 0;
    GetPedModel(ped, &model);
    EXPECT_EQ(model, sim_models::kRefusedPeds[1]);
    EXPECT_TRUE(IsPedOnFoot(ped));
    // For a ped on foot the command does write its output, and writes 0. That differs from a
    // missing ped, where the preset value stays.
    VehicleHandle vehicle = -1;
    GetVehiclePedIsIn(ped, &vehicle);
    EXPECT_EQ(vehicle, 0);

    EXPECT_FALSE(IsPedHostileToPed(ped, world.playerPed));
    makeHostile(world, ped);
    EXPECT_TRUE(IsPedHostileToPed(ped, world.playerPed));
    killPed(world, ped);
    EXPECT_TRUE(IsPedDead(ped));
    removePed(world, ped);
    EXPECT_FALSE(DoesPedExist(ped));
}

TEST_F(CommandsTest, ReleasePedTakesTheAddressOfTheHandle) {
    const PedHandle ped = spawnPed(world, {5.0f, 0.0f, 14.0f}, sim_models::kOrdinaryPeds[0]);
    MakePedKeptByScript(ped);
    ASSERT_TRUE(IsPedKeptByScript(ped));
    // The command is given the address of a copy, so the checks that follow do not depend on what
    // it leaves in that variable. Releasing ends the keeping only; the ped stays in the world.
    PedHandle copy = ped;
    ReleasePed(&copy);
    EXPECT_FALSE(IsPedKeptByScript(ped));
    EXPECT_TRUE(DoesPedExist(ped));
}

// The search finds nothing unless armed in the same frame, and never a ped a
// script keeps, a dead one, one in a vehicle or one beyond the radius.
TEST_F(CommandsTest, RandomPedSearchNeedsArmingAndSkipsPedsItMayNotTake) {
    // The search is centred on (100, 100) with a radius of 30, and this ped is exactly 30 away in
    // plan. Its height of 14 against the search's 0 would make it about 33.1 in space, so the
    // height must not count. The kept, dead and seated peds are all nearer, at 10, 5 and 0.
    const PedHandle free = spawnPed(world, {130.0f, 100.0f, 14.0f}, sim_models::kOrdinaryPeds[0]);  // on the radius
    const PedHandle kept = spawnPed(world, {100.0f, 110.0f, 14.0f}, sim_models::kOrdinaryPeds[1]);
    MakePedKeptByScript(kept);
    killPed(world, spawnPed(world, {100.0f, 95.0f, 14.0f}, sim_models::kOrdinaryPeds[2]));
    spawnPed(world, {100.0f, 131.0f, 14.0f}, sim_models::kOrdinaryPeds[3]);  // just outside
    const PedHandle seated = spawnPed(world, {100.0f, 100.0f, 14.0f}, sim_models::kOrdinaryPeds[4]);
    // If seating failed, this ped would stand on foot at the very centre and be a fair find, so
    // the test stops here in that case.
    ASSERT_TRUE(seatPed(world, seated, spawnVehicle(world, {100.0f, 100.0f, 14.0f}, 0.0f, sim_models::kSaloon, 1), 0));

    auto search = [] {
        PedHandle found = -1;
        FindRandomPedNear(100.0f, 100.0f, 0.0f, 30.0f, &found);
        return found;
    };
    EXPECT_EQ(search(), -1) << "not armed";
    // The command picks at random, so one right answer could be luck; twenty in a row make a wrong
    // candidate likely to show. Each round arms the search again, so the test does not depend on
    // whether a search uses the arming up.
    for (int i = 0; i < 20; ++i) {
        AllowRandomPedSearch();
        EXPECT_EQ(search(), free);
    }
    beginFrame(world, 33);
    EXPECT_EQ(search(), -1) << "a new frame needs arming again";
}

TEST_F(CommandsTest, RemovingBlipZeroOrAnUnknownBlipDoesNothing) {
    BlipHandle blip = 0;
    AddBlipForCoord(1.0f, 2.0f, 3.0f, &blip);
    // Were the new blip's handle 0, the call with 0 below would remove a real blip instead of
    // testing the empty case.
    ASSERT_NE(blip, 0);
    SetBlipRoute(blip, true);
    RemoveBlip(0);
    RemoveBlip(blip + 1000);
    ASSERT_EQ(world.blips.size(), 1u);
    EXPECT_TRUE(world.blips.at(blip).route);
    RemoveBlip(blip);
    EXPECT_TRUE(world.blips.empty());
    // Removing the same blip a second time must do no harm, since its handle is now as unknown as
    // any other.
    RemoveBlip(blip);
}

TEST_F(CommandsTest, BlipsOnPedsGoWithThePed) {
    const PedHandle ped = spawnPed(world, {5.0f, 0.0f, 14.0f}, sim_models::kOrdinaryPeds[0]);
    BlipHandle blip = 0;
    AddBlipForPed(ped, &blip);
    SetBlipDisplay(blip, 4);
    SetBlipColour(blip, 3);
    SetBlipScale(blip, 0.7f);
    // This refers to the entry inside world.blips, so it must not be read after removePed, which
    // takes the blip away along with its ped.
    const SimBlip& b = world.blips.at(blip);
    EXPECT_EQ(b.ped, ped);
    EXPECT_EQ(b.display, 4);
    EXPECT_EQ(b.colour, 3);
    EXPECT_EQ(b.scale, 0.7f);
    removePed(world, ped);
    EXPECT_TRUE(world.blips.empty());
}

// Members are kept in the order they joined, and the leader stays among them. ClearPedState has a
// side effect to mind: it takes the ped out of its group. Removing the group also sets the group
// of a remaining member back to 0, so no ped points at a group that is gone.
TEST_F(CommandsTest, GroupsKeepLeaderAndMembers) {
    const PedHandle lead = spawnPed(world, {}, sim_models::kOrdinaryPeds[0]);
    const PedHandle companion = spawnPed(world, {}, sim_models::kOrdinaryPeds[1]);
    GroupHandle group = 0;
    CreateGroup(&group);
    ASSERT_TRUE(DoesGroupExist(group));
    SetGroupOption(group);
    SetGroupRange(group, 90.0f);
    AddPedToGroup(group, lead);
    AddPedToGroup(group, companion);
    SetGroupLeader(group, lead);
    const SimGroup& g = world.groups.at(group);
    EXPECT_EQ(g.option, 1);
    EXPECT_EQ(g.range, 90.0f);
    EXPECT_EQ(g.leader, lead);
    EXPECT_EQ(g.members, (std::vector<PedHandle>{lead, companion}));

    ClearPedState(companion);
    EXPECT_EQ(world.groups.at(group).members, std::vector<PedHandle>{lead});
    RemoveGroup(group);
    EXPECT_FALSE(DoesGroupExist(group));
    EXPECT_EQ(world.peds.at(lead).group, 0);
}

// dx is to the vehicle's right, dy ahead of it; heading 0 faces +y and
// headings turn counter-clockwise.
TEST_F(CommandsTest, OffsetFromVehicleFollowsItsHeading) {
    struct Case {
        float heading;
        float dx, dy;
        float x, y;
    };
    // In the last case heading 270 faces +x, so right is -y: 50 ahead gives x = 100 + 50 = 150,
    // and 3 to the right gives y = 200 - 3 = 197. At heading 90 the car faces -x, and 50 ahead
    // gives x = 50.
    const Case cases[] = {
        {0.0f, 0.0f, 50.0f, 100.0f, 250.0f},
        {90.0f, 0.0f, 50.0f, 50.0f, 200.0f},
        {180.0f, 0.0f, 50.0f, 100.0f, 150.0f},
        {0.0f, 3.0f, 0.0f, 103.0f, 200.0f},
        {270.0f, 3.0f, 50.0f, 150.0f, 197.0f},
    };
    for (const Case& c : cases) {
        const VehicleHandle v = spawnVehicle(world, {100.0f, 200.0f, 12.0f}, c.heading, sim_models::kSaloon, 1);
        float x = 0, y = 0, z = 0;
        GetOffsetFromVehicle(v, c.dx, c.dy, 1.0f, &x, &y, &z);
        EXPECT_NEAR(x, c.x, 1e-3) << c.heading;
        EXPECT_NEAR(y, c.y, 1e-3) << c.heading;
        // Turning does not touch the height, so 12 + 1 is compared exactly, while x and y are
        // allowed a small rounding error.
        EXPECT_EQ(z, 13.0f);
    }
}

// The node comes back through the call block's vector copy-back: the handler
// registers it, the invoker writes it.
TEST_F(CommandsTest, ClosestPathNodeComesBackThroughTheCopyBack) {
    Vec3 node{-1.0f, -1.0f, -1.0f};
    float unread[4][4] = {};
    NativeCallContext ctx{};
    ctx.result = ctx.args = ctx.slots;
    ctx.argCount = 10;
    const float in[] = {7.0f, 33.0f, 0.0f, 1.0f};
    // The bits of the floats must reach the slots unchanged. A plain assignment would convert 7.0f
    // to the whole number 7. With these four, the 1, the node's address and four more addresses,
    // the block has its 10 arguments.
    std::memcpy(ctx.slots, in, sizeof in);
    ctx.slots[4] = 1;
    ctx.slots[5] = reinterpret_cast<std::uintptr_t>(&node);
    for (int i = 0; i < 4; ++i) ctx.slots[6 + i] = reinterpret_cast<std::uintptr_t>(unread[i]);
    simHandlerFor(nh::GetClosestPathNode)(&ctx);

    EXPECT_EQ(node.x, -1.0f) << "written directly instead of through the copy-back";
    // Just the node is registered for copying; the four other arrays get no entry. The scratch
    // vector holds the answer until the invoker writes it to the destination, and slot 0, which
    // held the bits of 7.0f, now holds the result 1.
    ASSERT_EQ(ctx.vectorCopyCount, 1);
    EXPECT_EQ(ctx.vectorCopyDest[0], &node.x);
    EXPECT_EQ(ctx.vectorCopyScratch[0].x, 0.0f);
    EXPECT_EQ(ctx.vectorCopyScratch[0].y, 40.0f);
    EXPECT_EQ(ctx.slots[0], 1u);
}

TEST_F(CommandsTest, ClosestPathNodeSnapsToTheNearestNodeOfTheStreetGrid) {
    struct Case {
        float x, y;
        float nodeX, nodeY;
    };
    // The point first goes to the nearer street and then to a node along it. From (7, 33) the
    // street at x = 0 is 7 away, and the node on it is at y = 40. The last point is a node already
    // and comes back unchanged.
    const Case cases[] = {
        {7.0f, 33.0f, 0.0f, 40.0f},       // nearer the north-south street
        {33.0f, 93.0f, 40.0f, 100.0f},    // nearer the east-west street
        {240.0f, 230.0f, 240.0f, 200.0f}, // mid-block, nearer the east-west street
        {5000.0f, -3.0f, 2600.0f, 0.0f},  // beyond the city: its edge
        {-100.0f, -100.0f, -100.0f, -100.0f},
    };
    for (const Case& c : cases) {
        Vec3 node;
        GetClosestPathNode(c.x, c.y, 0.0f, &node);
        EXPECT_EQ(node.x, c.nodeX) << c.x << "," << c.y;
        EXPECT_EQ(node.y, c.nodeY) << c.x << "," << c.y;
        // The height is that of the surface at the node found, not the 0 passed in.
        EXPECT_EQ(node.z, city::surfaceHeight(node.x, node.y));
    }
}

TEST_F(CommandsTest, PlaceKeysNameTheDistrictWithStaticText) {
    std::int32_t keyA = 0;
    std::int32_t keyB = 0;
    GetPlaceKeysAt(100.0f, 500.0f, 0.0f, &keyA, &keyB);
    const char* name = GetKeyText(keyA);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name), "Market Square");
    // Both sides are const char pointers, so this compares addresses and not letters: a caller may
    // keep the pointer from an earlier call.
    EXPECT_EQ(GetKeyText(keyA), name) << "the same static text each time";
    EXPECT_EQ(std::string(GetKeyText(keyB)), "Midtown");
    const char* unknown = GetKeyText(-5);
    // An unknown key yields a pointer that is not null, unlike a missing command. This is asserted
    // first because building a std::string from a null pointer is undefined behaviour.
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(std::string(unknown), "");
}

TEST_F(CommandsTest, GroundIsLowOverWaterOnly) {
    struct Case {
        float x, y;
        bool low;
    };
    const Case cases[] = {{0.0f, 450.0f, true}, {-2000.0f, -800.0f, true}, {0.0f, 0.0f, false}, {1500.0f, 1800.0f, false}};
    for (const Case& c : cases) {
        // The preset is itself below the 2.0 limit, so a command that wrote nothing would pass
        // over water but fail the two dry cases.
        float height = -100.0f;
        GetGroundHeight(c.x, c.y, &height);
        EXPECT_EQ(height < 2.0f, c.low) << c.x << "," << c.y << " height " << height;
    }
}

TEST_F(CommandsTest, TimeOfDayAndDayOfWeekFollowTheClock) {
    world.calendarStartDay = 5;
    world.calendarStartHour = 16;
    struct Case {
        std::uint32_t clockMs;
        std::int32_t day, hour, minute;
    };
    // The start is day 5 at 16:00 and 1000 ms make a game minute, with the rest dropped, so 59'999
    // is still minute 59. 480'000 ms are 480 minutes, or 8 hours, which reaches midnight. Another
    // 1'440'000 ms are 24 hours, and day 6 is followed by day 0.
    const Case cases[] = {
        {0, 5, 16, 0},
        {59'999, 5, 16, 59},          // a game minute per second
        {61'000, 5, 17, 1},
        {480'000, 6, 0, 0},           // midnight: the next day
        {480'000 + 1'440'000, 0, 0, 0},  // the week starts again
    };
    for (const Case& c : cases) {
        world.clockMs = c.clockMs;
        std::int32_t hour = -1;
        std::int32_t minute = -1;
        GetTimeOfDay(&hour, &minute);
        EXPECT_EQ(GetDayOfWeek(), c.day) << c.clockMs;
        EXPECT_EQ(hour, c.hour) << c.clockMs;
        EXPECT_EQ(minute, c.minute) << c.clockMs;
    }
}

// What the HUD drew: every line with the scale and colour in force, and
// whether a colour was set for it; every box and marker.
TEST_F(CommandsTest, DrawingGoesIntoTheFramesDrawTrace) {
    SetTextScale(0.3f, 0.3f);
    SetTextColour(255, 235, 59, 255);
    DisplayText(0.008f, 0.028f, "Go to destination");
    SetTextScale(0.25f, 0.25f);
    DisplayText(0.1f, 0.2f, "next line");
    DrawRect(0.123f, 0.102f, 0.24f, 0.2f, 182);
    DrawColouredMarker(1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 128, 128, 0, 64);
    // This raw call passes a different text key, and the trace leaves it out: three texts are
    // displayed but two are recorded.
    invokeNative(nh::DisplayText, 0.5f, 0.5f, "KEY", "not plain text");

    ASSERT_EQ(world.drawnTexts.size(), 2u);
    const DrawnText& hint = world.drawnTexts[0];
    EXPECT_EQ(hint.text, "Go to destination");
    EXPECT_EQ(hint.x, 0.008f);
    EXPECT_EQ(hint.y, 0.028f);
    EXPECT_EQ(hint.scaleX, 0.3f);
    EXPECT_EQ(hint.scaleY, 0.3f);
    EXPECT_TRUE(hint.colourSet);
    EXPECT_EQ(hint.colour.g, 235);
    const DrawnText& next = world.drawnTexts[1];
    // Drawing a line uses up the mark that a colour was set but not the colour itself. The second
    // line therefore has colourSet false and still the green of 235 from the first.
    EXPECT_FALSE(next.colourSet);
    EXPECT_EQ(next.colour.g, 235) << "the colour stays in force";
    EXPECT_EQ(next.scaleX, 0.25f);

    ASSERT_EQ(world.drawnRects.size(), 1u);
    const DrawnRect& box = world.drawnRects[0];
    EXPECT_EQ(box.centreX, 0.123f);
    EXPECT_EQ(box.height, 0.2f);
    EXPECT_EQ(box.colour.r, 0);
    EXPECT_EQ(box.colour.a, 182);
    ASSERT_EQ(world.drawnMarkers.size(), 1u);
    EXPECT_EQ(world.drawnMarkers[0].position.z, 3.0f);
    EXPECT_EQ(world.drawnMarkers[0].colour.a, 64);

    // A new frame empties the three lists, so hint, next and box, which refer into them, must not
    // be read from here on.
    beginFrame(world, 16);
    EXPECT_TRUE(world.drawnTexts.empty());
    EXPECT_TRUE(world.drawnRects.empty());
    EXPECT_TRUE(world.drawnMarkers.empty());
}

TEST_F(CommandsTest, OnlyTheLivingSpeak) {
    const PedHandle ped = spawnPed(world, {}, sim_models::kOrdinaryPeds[0]);
    world.clockMs = 777;
    SayPedSpeech(ped, "GENERIC_HI");
    // The killed ped still exists, so the second call tests death alone, and the third tests a
    // handle that belongs to nobody. Neither adds to the speech list, which keeps the one entry
    // stamped 777.
    killPed(world, ped);
    SayPedSpeech(ped, "THANKS");
    SayPedSpeech(0x5A5A, "THANKS");
    ASSERT_EQ(world.speech.size(), 1u);
    EXPECT_EQ(world.speech[0].timeMs, 777u);
    EXPECT_EQ(world.speech[0].ped, ped);
    EXPECT_EQ(world.speech[0].context, "GENERIC_HI");
}

}  // namespace
