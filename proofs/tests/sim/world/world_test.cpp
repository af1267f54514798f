// The world behaviours the job relies on: boarding, following, letting go,
// the ambient population, the clock.
#include <algorithm>
#include <cmath>

#include "host/host_address_table.h"
#include "host/natives.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"
#include "tests/sim/sim_fixture.h"

namespace {

using WorldTest = SimHostTest;

constexpr Vec3 kKerb{100.0f, 0.0f, 14.0f};

float distance2D(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A ped sent to a seat walks to the vehicle and gets in once the vehicle
// stands and that seat is free; until then it waits by the vehicle.
TEST_F(WorldTest, APedSentToASeatWalksThereAndTakesItWhenItCan) {
    const VehicleHandle taxi = spawnVehicle(world, kKerb, 0.0f, sim_models::kTaxis[0], 3);
    putPlayerInVehicle(world, taxi);
    const PedHandle ped = spawnPed(world, {130.0f, 0.0f, 14.0f}, sim_models::kOrdinaryPeds[0]);
    const PedHandle sitter = spawnPed(world, kKerb, sim_models::kOrdinaryPeds[1]);
    MakePedKeptByScript(ped);
    MakePedKeptByScript(sitter);
    ASSERT_TRUE(seatPed(world, sitter, taxi, 2));

    SetNextTaskPace(2);
    TaskEnterVehicleAsPassenger(ped, taxi, 2);
    world.vehicles.at(taxi).speed = 1.0f;  // creeping north
    run(20'000);
    EXPECT_FALSE(IsPedInVehicle(ped, taxi)) << "got into a moving vehicle";
    EXPECT_LT(distance2D(world.peds.at(ped).position, world.vehicles.at(taxi).position), 3.0f) << "kept up on foot";

    world.vehicles.at(taxi).speed = 0.0f;
    run(5'000);
    EXPECT_FALSE(IsPedInVehicle(ped, taxi)) << "took a seat someone sits in";

    unseatPed(world, sitter);
    run(1'000);
    EXPECT_TRUE(IsPedInVehicle(ped, taxi));
    EXPECT_FALSE(IsVehicleSeatFree(taxi, 2));
    EXPECT_TRUE(IsVehicleSeatFree(taxi, 0));
    std::int32_t aboard = 0;
    GetVehiclePassengerCount(taxi, &aboard);
    EXPECT_EQ(aboard, 1);
}

// 30 m at the boarding pace takes seconds, not a moment: the walk is real.
TEST_F(WorldTest, BoardingTakesTheWalk) {
    const VehicleHandle taxi = spawnVehicle(world, kKerb, 0.0f, sim_models::kTaxis[1], 1);
    const PedHandle ped = spawnPed(world, {130.0f, 0.0f, 14.0f}, sim_models::kOrdinaryPeds[0]);
    MakePedKeptByScript(ped);  // nobody else's passengers stay in a standing vehicle
    SetNextTaskPace(2);
    TaskEnterVehicleAsPassenger(ped, taxi, 0);
    run(5'000);
    EXPECT_FALSE(IsPedInVehicle(ped, taxi));
    run(10'000);
    EXPECT_TRUE(IsPedInVehicle(ped, taxi));
}

// A follower closes up behind its leader, keeps its distance, and stops
// following when the order's time is up.
TEST_F(WorldTest, FollowersWalkAfterTheirLeaderUntilTheOrderLapses) {
    const PedHandle leader = spawnPed(world, {0.0f, 0.0f, 14.0f}, sim_models::kOrdinaryPeds[0]);
    const PedHandle follower = spawnPed(world, {40.0f, 0.0f, 14.0f}, sim_models::kOrdinaryPeds[1]);
    SetNextTaskPace(4);
    TaskFollowPed(follower, leader, 1.0f);
    run(15'000);
    const float gap = distance2D(world.peds.at(follower).position, world.peds.at(leader).position);
    EXPECT_GT(gap, 1.5f);
    EXPECT_LT(gap, 3.0f);

    world.peds.at(leader).position = {0.0f, 60.0f, 14.0f};
    run(20'000);
    EXPECT_LT(distance2D(world.peds.at(follower).position, world.peds.at(leader).position), 3.0f);

    run(30'000);  // 65 s since the order
    EXPECT_EQ(world.peds.at(follower).task.kind, PedTaskKind::none);
    world.peds.at(leader).position = {0.0f, 200.0f, 14.0f};
    const Vec3 before = world.peds.at(follower).position;
    run(5'000);
    EXPECT_EQ(world.peds.at(follower).position.y, before.y);
}

// Passengers the script let go get out once the vehicle stands; those it
// keeps stay aboard.
TEST_F(WorldTest, ReleasedPassengersGetOutWhenTheVehicleStands) {
    const VehicleHandle taxi = spawnVehicle(world, kKerb, 0.0f, sim_models::kTaxis[2], 2);
    const PedHandle kept = spawnPed(world, kKerb, sim_models::kOrdinaryPeds[0]);
    const PedHandle released = spawnPed(world, kKerb, sim_models::kOrdinaryPeds[1]);
    MakePedKeptByScript(kept);
    MakePedKeptByScript(released);
    seatPed(world, kept, taxi, 0);
    seatPed(world, released, taxi, 1);
    world.vehicles.at(taxi).speed = 8.0f;
    PedHandle handle = released;
    ReleasePed(&handle);
    run(2'000);
    EXPECT_TRUE(IsPedInVehicle(released, taxi)) << "jumped out of a moving vehicle";

    world.vehicles.at(taxi).speed = 0.0f;
    run(100);
    EXPECT_TRUE(IsPedOnFoot(released));
    EXPECT_TRUE(IsVehicleSeatFree(taxi, 1));
    EXPECT_TRUE(IsPedInVehicle(kept, taxi));
    EXPECT_LT(distance2D(world.peds.at(released).position, world.vehicles.at(taxi).position), 3.0f);
}

// Far from the player, peds nobody keeps vanish; a ped the script keeps
// stays wherever it is until the script lets it go.
TEST_F(WorldTest, ForgottenPedsVanishFarFromThePlayer) {
    const Vec3 far{world.despawnRadius + 50.0f, 0.0f, 14.0f};
    const PedHandle stray = spawnPed(world, far, sim_models::kOrdinaryPeds[0]);
    const PedHandle kept = spawnPed(world, far, sim_models::kOrdinaryPeds[1]);
    const PedHandle near = spawnPed(world, {20.0f, 0.0f, 14.0f}, sim_models::kOrdinaryPeds[2]);
    MakePedKeptByScript(kept);
    BlipHandle blip = 0;
    AddBlipForPed(kept, &blip);
    run(100);
    EXPECT_FALSE(DoesPedExist(stray));
    EXPECT_TRUE(DoesPedExist(kept));
    EXPECT_TRUE(DoesPedExist(near));

    PedHandle handle = kept;
    ReleasePed(&handle);
    run(100);
    EXPECT_FALSE(DoesPedExist(kept));
    EXPECT_FALSE(world.blips.contains(blip)) << "a blip on a ped that is gone";
    EXPECT_NE(spawnPed(world, far, sim_models::kOrdinaryPeds[0]), kept) << "a handle issued twice";
}

// Enough ambient peds around the player, on foot on the pavements, some of
// them in models the job refuses; the same seed makes the same crowd.
TEST_F(WorldTest, AmbientPedsAreKeptAroundThePlayer) {
    world.ambientPeds = 80;
    run(100);
    int ambient = 0;
    int refused = 0;
    for (const auto& [handle, ped] : world.peds) {
        if (handle == world.playerPed) continue;
        ++ambient;
        EXPECT_EQ(ped.vehicle, 0);
        EXPECT_FALSE(ped.keptByScript);
        const float away = distance2D(ped.position, playerPosition(world));
        EXPECT_GE(away, world.spawnRadiusMin);
        EXPECT_LE(away, world.spawnRadiusMax);
        const Vec3 kerb = city::closestStreetPoint(ped.position.x, ped.position.y);
        EXPECT_LE(distance2D(kerb, ped.position), 5.01f) << "off the pavement";
        refused += std::count(sim_models::kRefusedPeds.begin(), sim_models::kRefusedPeds.end(), ped.model);
    }
    EXPECT_EQ(ambient, 80);
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, ambient / 2);

    SimWorld twin{7};
    twin.ambientPeds = 80;
    for (std::uint32_t t = 0; t < 100; t += 50) beginFrame(twin, 50);
    ASSERT_EQ(twin.peds.size(), world.peds.size());
    for (const auto& [handle, ped] : world.peds) {
        ASSERT_TRUE(twin.peds.contains(handle));
        EXPECT_EQ(twin.peds.at(handle).position.x, ped.position.x);
        EXPECT_EQ(twin.peds.at(handle).model, ped.model);
    }

    // Taken by the job: the population makes up for it with a new ped.
    MakePedKeptByScript(world.peds.rbegin()->first);
    run(50);
    EXPECT_EQ(world.peds.size(), 80u + 2u);
}

TEST_F(WorldTest, TheClockWrapsAndTheJobReadsIt) {
    world.clockMs = 0xFFFFFF00u;
    EXPECT_EQ(readHostTimeMs(), 0xFFFFFF00u);
    beginFrame(world, 0x200);
    EXPECT_EQ(world.clockMs, 0x100u);
    EXPECT_EQ(readHostTimeMs(), 0x100u);
}

TEST_F(WorldTest, VehiclesRollOnAndGetDirtyWithDistance) {
    const VehicleHandle car = spawnVehicle(world, {0.0f, 0.0f, 14.0f}, 90.0f, sim_models::kSaloon, 1);
    world.vehicles.at(car).speed = 10.0f;
    run(10'000, 100);
    const SimVehicle& v = world.vehicles.at(car);
    EXPECT_NEAR(v.position.x, -100.0f, 1e-2) << "heading 90 faces -x";
    EXPECT_NEAR(v.position.y, 0.0f, 1e-2);
    EXPECT_EQ(v.position.z, city::surfaceHeight(v.position.x, v.position.y));
    EXPECT_NEAR(v.dirt, 0.05f, 1e-4);

    wreckVehicle(world, car);
    run(1'000);
    EXPECT_NEAR(world.vehicles.at(car).position.x, -100.0f, 1e-2);
    EXPECT_TRUE(IsVehicleWrecked(car));
    std::int32_t health = -1;
    GetVehicleHealth(car, &health);
    EXPECT_EQ(health, 0);
}

}  // namespace
