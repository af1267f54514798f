// The host clock wraps at 2^32 and jumps when a saved game is loaded; the
// game-start event comes with every load.
#include <algorithm>
#include <cmath>

#include "host/natives.h"
#include "sim/world/steering.h"
#include "tests/taxi/job_fixture.h"

namespace {

void driveFrames(JobTest& test, SimWorld& world, VehicleHandle taxi, int frames);

TEST_F(JobTest, GameStartMidRideClearsTheDayButKeepsTheJobRunning) {
    mission.dayTotals = {3, 45.0f, 2.5, 4, 7};
    const PedHandle passenger = startRide();
    const PedHandle playerBefore = mission.playerPed;
    onGameStart();
    EXPECT_EQ(mission.dayTotals.fares, 0);
    EXPECT_EQ(mission.dayTotals.revenue, 0.0f);
    EXPECT_EQ(mission.dayTotals.miles, 0.0);
    EXPECT_EQ(mission.dayTotals.passengers, 0);
    EXPECT_EQ(mission.dayTotals.tips, 0);
    EXPECT_EQ(mission.playerPed, playerBefore);
    EXPECT_TRUE(mission.active);
    EXPECT_TRUE(mission.riding);
    EXPECT_EQ(mission.passengers.front(), passenger);
    frame();
    EXPECT_TRUE(shows("Go to destination"));
}

TEST_F(JobTest, GameStartPicksUpTheNewPlayerPed) {
    mission.playerPed = 0;
    onGameStart();
    EXPECT_EQ(mission.playerPed, world.playerPed);
}

TEST_F(JobTest, TheMeterRunsAcrossTheWrapOfTheClock) {
    startRide();
    world.clockMs = 0xFFFFFFFFu - 200;  // the host clock is about to wrap
    mission.lastMeterTime = world.clockMs;
    const std::uint32_t slowBefore = mission.trip.slowTrafficMs;
    frame(500);  // standing still across the wrap
    EXPECT_LT(world.clockMs, 1000u);
    EXPECT_EQ(mission.trip.slowTrafficMs - slowBefore, 500u);
}

TEST_F(JobTest, AResultScreenStartedJustBeforeTheWrapStillLastsFifteenSeconds) {
    startRide();
    world.clockMs = 0xFFFFFFFFu - 5000;
    killPed(world, mission.passengers[0]);
    frame();
    ASSERT_LT(mission.resultUntil, 15000u) << "the deadline itself wrapped";
    for (std::uint32_t shown = 0; shown + 1000 < 15000; shown += 1000) {
        frame(1000);
        ASSERT_TRUE(shows("Fare lost :(")) << shown;
    }
    frame(1100);
    EXPECT_TRUE(shows("Looking for passengers"));
}

TEST_F(JobTest, ATimerPendingWhenTheClockWrapsDoesNotFreezeTheJob) {
    startRide();
    world.clockMs = 0xFFFFFFFFu - 20000;
    killPed(world, mission.passengers[0]);
    frame();  // the result screen runs until 2^32 - 5000 or so
    frame(30000);  // the clock wraps well past that
    EXPECT_TRUE(shows("Looking for passengers"));
}

TEST_F(JobTest, ASavedGameLoadedMidRideChargesNothingForTheJumpBack) {
    startRide();
    driveFrames(*this, world, taxi, 60);
    const Trip before = mission.trip;
    world.clockMs -= 3'600'000;  // the save is from an hour earlier
    onGameStart();
    frame();
    EXPECT_LE(mission.trip.slowTrafficMs - before.slowTrafficMs, kSimFrameMs);
    EXPECT_LT(mission.trip.total - before.total, 0.01f);
    driveFrames(*this, world, taxi, 30);
    EXPECT_GT(mission.trip.distanceMetres, before.distanceMetres) << "the meter carries on";
}

TEST_F(JobTest, ASavedGameLoadedMidRideCostsTheReviewNoTimeEither) {
    startRide();
    SimVehicle& car = *findVehicle(world, taxi);
    car.drive = {};
    // Standing still, so that the slow-traffic meter counts every metered millisecond.
    for (int i = 0; i < 20; ++i) frame(1000);
    world.clockMs -= 3'600'000;  // a save from an hour earlier
    onGameStart();
    for (int i = 0; i < 19; ++i) frame(1000);  // the first of them is the jump: no time
    beginFrame(world, 1000);
    car.position = mission.destination;
    onFrame();
    ASSERT_EQ(world.payments.size(), 1u);

    const TripReview& review = mission.trip.review;
    EXPECT_EQ(mission.trip.slowTrafficMs, 39000u);
    EXPECT_EQ(review.endTimeMs - review.startTimeMs, mission.trip.slowTrafficMs) << "the meter and the review agree";
    // 39 s against the route at 3.5 m/s, a point per 30 s, never below -2.
    const float route =
        std::hypot(mission.destination.x - mission.rideStart.x, mission.destination.y - mission.rideStart.y);
    const auto allowed = static_cast<std::int32_t>(route / 3.5f);
    EXPECT_EQ(review.timeBonus, std::max((allowed - 39) / 30, -2)) << route << " m";
    EXPECT_GT(review.timeBonus, -2) << "a ride of 39 s over " << route << " m";
}

TEST_F(JobTest, ASavedGameLoadedOnTheResultScreenDoesNotHoldItForAnHour) {
    startRide();
    killPed(world, mission.passengers[0]);
    frame();
    world.clockMs -= 3'600'000;
    onGameStart();
    frame();
    EXPECT_TRUE(shows("Looking for passengers"));
}

TEST_F(JobTest, APlaceWithoutKeyTextGivesAnEmptyDestinationName) {
    world.missingHashes.insert(native_hash::GetKeyText);
    startRide();
    EXPECT_TRUE(mission.riding);
    EXPECT_TRUE(mission.destinationName.view().empty());
    driveFrames(*this, world, taxi, 5);
    EXPECT_TRUE(shows("Go to destination"));
}

void driveFrames(JobTest& test, SimWorld& world, VehicleHandle taxi, int frames) {
    for (int i = 0; i < frames; ++i) {
        driveAlongStreets(world, taxi, mission.destination, 12.0f);
        test.frame();
    }
}

}  // namespace

namespace {

TEST_F(JobTest, ARideIsNeverPaidOnDistancesTheHostDidNotGive) {
    startRide();
    world.missingHashes.insert(native_hash::GetDistance2D);
    for (int i = 0; i < 30; ++i) frame();  // standing still, far from the destination
    EXPECT_TRUE(world.payments.empty());
    EXPECT_TRUE(mission.riding);
    EXPECT_TRUE(shows("Go to destination"));
}

TEST_F(JobTest, ARideIsNeverPaidWhereTheHostDidNotSayTheTaxiIs) {
    startRide();
    // The destination lies by the world's origin, the taxi stands far off.
    mission.destination = onStreet(10.0f, 0.0f);
    SimVehicle& car = *findVehicle(world, taxi);
    car.position = onStreet(600.0f, 600.0f);
    world.missingHashes.insert(native_hash::GetVehicleCoordinates);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(world.payments.empty());
    EXPECT_TRUE(shows("Go to destination"));
    world.missingHashes.clear();
    car.position = mission.destination;
    frame();
    EXPECT_EQ(world.payments.size(), 1u);
}

TEST_F(JobTest, ARideIsNeverPaidOnSpeedsTheHostDidNotGive) {
    startRide();
    // The taxi stands inside the arrival radius, but the host does not say how fast it goes.
    findVehicle(world, taxi)->position = {mission.destination.x + 10.0f, mission.destination.y, mission.destination.z};
    world.missingHashes.insert(native_hash::GetVehicleSpeed);
    frame();
    EXPECT_TRUE(world.payments.empty());
    EXPECT_TRUE(shows("Stop"));
    world.missingHashes.clear();
    frame();
    EXPECT_EQ(world.payments.size(), 1u);
}

}  // namespace
