// Starting the job, the taxi check and its cache, and the player test.
#include "host/natives.h"
#include "tests/taxi/job_fixture.h"

namespace {

// Checks what the start key needs, how the taxi check remembers its answer, and what a frame does
// while the player is inactive. Besides the mission fields, the tests look at the commands the job
// sent to the host, in total through commandCount or for one native through callsOf. Those records
// cover the latest frame only, so a count has to be read before the next frame runs.
int callsOf(const SimWorld& world, NativeHash hash) {
    return static_cast<int>(std::count_if(world.commandCalls.begin(), world.commandCalls.end(),
                                          [hash](const CommandCall& c) { return c.hash == hash; }));
}

TEST_F(JobTest, TheStartKeyInATaxiStartsTheJob) {
    frame();
    EXPECT_EQ(world.commandCount, 4u) << "an idle frame: the player test and the start key";
    EXPECT_TRUE(world.drawnTexts.empty());
    frameWithKey(kStartKey);
    ASSERT_TRUE(mission.active);
    const SimGroup* group = findGroup(world, mission.passengerGroup);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->option, 1);
    EXPECT_FLOAT_EQ(group->range, 90.0f);
    EXPECT_TRUE(mission.passengers.empty());
    EXPECT_EQ(mission.resultUntil, 0u);
    EXPECT_EQ(mission.taxi, taxi);
    frame();
    EXPECT_TRUE(shows("Looking for passengers"));
}

TEST_F(JobTest, TheStartKeyOutsideATaxiDoesNothing) {
    const VehicleHandle saloon = spawnVehicle(world, onStreet(0.0f, 60.0f), 0.0f, sim_models::kSaloon, 3);
    putPlayerInVehicle(world, saloon);
    frameWithKey(kStartKey);
    EXPECT_FALSE(mission.active);
    EXPECT_FALSE(mission.cachedIsTaxi);
    EXPECT_TRUE(world.drawnTexts.empty());

    // A taxi driven by someone else, the player in the back.
    const VehicleHandle other = spawnVehicle(world, onStreet(0.0f, 100.0f), 0.0f, kTaxiModel, 3);
    const PedHandle driver = spawnWalker(0.0f, 100.0f);
    // With another ped in the driver seat the car has the right model but the wrong driver, so
    // only the driver test can refuse it.
    ASSERT_TRUE(seatPed(world, driver, other, kDriverSeat));
    playerLeaveVehicle(world);
    ASSERT_TRUE(seatPed(world, world.playerPed, other, 0));
    frameWithKey(kStartKey);
    EXPECT_FALSE(mission.active);
    EXPECT_FALSE(mission.cachedIsTaxi);

    playerLeaveVehicle(world);
    frameWithKey(kStartKey);
    EXPECT_FALSE(mission.active);
    EXPECT_FALSE(mission.cachedIsTaxi);
}

TEST_F(JobTest, RestartingInTheSameTaxiSkipsTheDriverAndModelQuestions) {
    startJob();
    EXPECT_EQ(callsOf(world, native_hash::GetVehicleModel), 1);
    frame();
    frameWithKey(kQuitKey);
    ASSERT_FALSE(mission.active);
    frameWithKey(kStartKey);
    EXPECT_TRUE(mission.active);
    // Both counts belong to the frame of the second start key. The first start asked for the model
    // once; the remembered answer outlives quitting and serves here.
    EXPECT_EQ(callsOf(world, native_hash::GetVehicleDriver), 0);
    EXPECT_EQ(callsOf(world, native_hash::GetVehicleModel), 0);
}

TEST_F(JobTest, AnInactivePlayerFreezesTheJob) {
    startJob();
    world.playerActive = false;
    world.keysDown = {kQuitKey};
    frame();
    EXPECT_TRUE(world.drawnTexts.empty());
    EXPECT_TRUE(mission.active);
    // Three commands against the four of an idle frame: a running job asks the host for even less
    // while the player is inactive.
    EXPECT_EQ(world.commandCount, 3u);
    // The key is released before the player turns active, or the next frame could take it as a
    // quit.
    world.keysDown.clear();
    world.playerActive = true;
    frame();
    EXPECT_TRUE(shows("Looking for passengers"));
}

}  // namespace
