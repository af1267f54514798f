// Backspace in every state, and the leash on a player who walks away.
#include "host/natives.h"
#include "sim/world/steering.h"
#include "tests/taxi/job_fixture.h"

namespace {

// Presses the quit key in the states a job can be in and checks the mission fields, what the host
// world still holds and the text drawn. The tests reach their state through startJob or startRide,
// then step single frames. While searching or out of the taxi the key ends the job; at the pickup
// or during the ride it only drops the passengers and the job searches on; on the result screen it
// does nothing. The other tests cover leaving the taxi, how far the player may walk from it, and
// coming back.
TEST_F(JobTest, BackspaceWhileSearchingQuitsTheJob) {
    startJob();
    frame();
    // Copied before the key press, so the later lookup asks for the group this job made, whatever
    // quitting does to the mission's own field.
    const GroupHandle group = mission.passengerGroup;
    ASSERT_NE(findGroup(world, group), nullptr);
    frameWithKey(kQuitKey);
    EXPECT_FALSE(mission.active);
    EXPECT_EQ(findGroup(world, group), nullptr);
    EXPECT_TRUE(world.blips.empty());
    frame();
    EXPECT_TRUE(world.drawnTexts.empty()) << "an idle job draws nothing";
}

TEST_F(JobTest, QuittingLeavesAloneAGroupTheHostNoLongerHas) {
    startJob();
    frame();
    // Erased straight from the world, not through a command, so the mission still holds a handle
    // that matches no group when the key comes.
    world.groups.erase(mission.passengerGroup);
    frameWithKey(kQuitKey);
    EXPECT_FALSE(mission.active);
    EXPECT_TRUE(std::none_of(world.commandCalls.begin(), world.commandCalls.end(),
                             [](const CommandCall& c) { return c.hash == native_hash::RemoveGroup; }));
}

TEST_F(JobTest, BackspaceAtThePickupGivesUpThePassengersAndSearchesOn) {
    const PedHandle walker = spawnWalker(4.0f, 40.0f);
    startJob();
    frame();
    ASSERT_EQ(mission.passengers.size(), 1u);
    frameWithKey(kQuitKey);
    EXPECT_TRUE(mission.active);
    EXPECT_TRUE(mission.passengers.empty());
    EXPECT_FALSE(findPed(world, walker)->keptByScript);
    EXPECT_EQ(findBlip(world, mission.searchBlip), nullptr);
    // Zero means no result screen was scheduled: giving up at the pickup is not a lost fare.
    EXPECT_EQ(mission.resultUntil, 0u);
    frame();
    EXPECT_TRUE(shows("Looking for passengers"));
}

TEST_F(JobTest, BackspaceDuringTheRideDropsThePassengerUnpaidWithoutResultScreen) {
    const PedHandle passenger = startRide();
    // Ninety frames of driving give the trip a distance above zero; without it, the check that the
    // quitting frame meters nothing would prove little.
    for (int i = 0; i < 90; ++i) {
        driveAlongStreets(world, taxi, mission.destination, 12.0f);
        frame();
    }
    const Trip before = mission.trip;
    ASSERT_GT(before.distanceMetres, 0.0);
    frameWithKey(kQuitKey);
    EXPECT_TRUE(mission.active);
    EXPECT_FALSE(mission.riding);
    EXPECT_TRUE(world.payments.empty());
    EXPECT_EQ(mission.resultUntil, 0u);
    EXPECT_FALSE(findPed(world, passenger)->keptByScript);
    EXPECT_EQ(mission.trip.distanceMetres, before.distanceMetres) << "nothing metered in that frame";
    EXPECT_FALSE(shows("Go to destination"));
    EXPECT_FALSE(shows("[backspace] to quit")) << "the ride never shows the quit hint";
    frame();
    EXPECT_TRUE(shows("Looking for passengers"));
    EXPECT_FALSE(shows("Fare lost :("));
}

TEST_F(JobTest, BackspaceOutOfTheTaxiQuitsAtAnyDistance) {
    startJob();
    playerLeaveVehicle(world);
    frame();
    EXPECT_TRUE(shows("Get back on the car"));
    EXPECT_TRUE(shows("[backspace] to quit"));
    EXPECT_TRUE(mission.active);
    frameWithKey(kQuitKey);
    EXPECT_FALSE(mission.active);
}

TEST_F(JobTest, TheResultScreenIgnoresBackspace) {
    startRide();
    // A dead passenger ends the ride and brings up the result screen this test needs.
    killPed(world, mission.passengers[0]);
    frame();
    ASSERT_NE(mission.resultUntil, 0u);
    frameWithKey(kQuitKey);
    EXPECT_TRUE(mission.active);
    EXPECT_TRUE(shows("Fare lost :("));
    EXPECT_FALSE(shows("Looking for passengers")) << "no search while the result is up";
}

TEST_F(JobTest, LeavingTheTaxiOnTheResultScreenShowsTheOutOfTaxiPrompt) {
    startRide();
    killPed(world, mission.passengers[0]);
    frame();
    playerLeaveVehicle(world);
    frame();
    EXPECT_TRUE(shows("Get back on the car"));
    EXPECT_FALSE(shows("Fare lost :("));
}

TEST_F(JobTest, TheLeashHoldsAtFortyUnitsAndQuitsBeyond) {
    startJob();
    playerLeaveVehicle(world);
    const Vec3 at = findVehicle(world, taxi)->position;
    struct Case {
        float dx;
        float dy;
        bool quits;
    };
    // The limit is a straight-line distance with 40 itself still inside: 24 and 32 give the root
    // of 576 + 1024, exactly 40, and the job stays; 40.01 quits.
    for (const Case c : {Case{40.0f, 0.0f, false}, Case{24.0f, 32.0f, false}, Case{0.0f, -40.0f, false},
                         Case{40.01f, 0.0f, true}}) {
        // A case that quits leaves the job idle, so a case after it needs a new start. The player
        // is back in the taxi by then, as the start key requires.
        if (!mission.active) startJob();
        playerLeaveVehicle(world);
        // Were the 30 units of height counted, the 40-unit cases would come to 50 and quit.
        movePlayerPed(world, {at.x + c.dx, at.y + c.dy, at.z + 30.0f});  // height does not count
        frame();
        EXPECT_EQ(!mission.active, c.quits) << c.dx << ", " << c.dy;
        putPlayerInVehicle(world, taxi);
    }
}

TEST_F(JobTest, BackToTheTaxiTheJobCarriesOn) {
    const PedHandle passenger = startRide();
    playerLeaveVehicle(world);
    frame();
    EXPECT_TRUE(shows("Get back on the car"));
    EXPECT_TRUE(mission.riding);
    putPlayerInVehicle(world, taxi);
    frame();
    EXPECT_TRUE(mission.riding);
    EXPECT_TRUE(shows("Go to destination"));
    EXPECT_EQ(mission.passengers.front(), passenger);
}

}  // namespace
