// Starting the job, the taxi check and its cache, and the player test.
#include "host/natives.h"
#include "taxi/job_lifecycle.h"
#include "tests/taxi/job_fixture.h"

namespace {

// Plays whole frames against the simulated host to check when the start key starts the job and
// what a frame asks of the host. Each test sets the player's seat, the vehicle's model or the
// keys, runs a frame, then reads the job's state from mission and the host's side from world.
// Counting logged commands by hash shows which questions a frame asked; the restart test relies on
// the log covering just the latest frame, since it expects no model question although the first
// start asked one.
int callsOf(const SimWorld& world, NativeHash hash) {
    return static_cast<int>(std::count_if(world.commandCalls.begin(), world.commandCalls.end(),
                                          [hash](const CommandCall& c) { return c.hash == hash; }));
}

TEST_F(JobTest, TheStartKeyInATaxiStartsTheJob) {
    frame();
    // The count is exact, so an extra host call in an idle frame fails here even when it changes
    // nothing the player sees.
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
    // The search text is checked one frame after the key, once the running job has had a frame of
    // its own.
    frame();
    EXPECT_TRUE(shows("Looking for passengers"));
}

// A start while the record still holds a group the host has removes that
// group before making the new one: the job never holds two.
TEST_F(JobTest, StartingRemovesTheGroupTheRecordStillHolds) {
    startJob();
    // The handle is copied first because the second start overwrites mission.passengerGroup.
    const GroupHandle earlier = mission.passengerGroup;
    // A step of 0 ms leaves the clock alone. The qualified call below reaches the global startJob
    // rather than the fixture's helper of the same name.
    beginFrame(world, 0);
    ::startJob();
    EXPECT_EQ(callsOf(world, native_hash::RemoveGroup), 1);
    EXPECT_EQ(findGroup(world, earlier), nullptr);
    EXPECT_NE(findGroup(world, mission.passengerGroup), nullptr);
    EXPECT_EQ(world.groups.size(), 1u);
}

// Three ways of not driving a taxi: at the wheel of another car, in a taxi's back seat, and on
// foot.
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
    ASSERT_TRUE(seatPed(world, driver, other, kDriverSeat));
    // The player still sits in the saloon and has to leave it before taking a seat in the taxi.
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

TEST_F(JobTest, TheStartKeyStartsTheJobOnlyAtTheWheelOfOneOfTheThreeTaxis) {
    enum class Seat { wheel, back, backOfSomeoneElses };
    struct Case {
        const char* what;
        ModelId model;
        Seat seat;
        bool starts;
        // Defaults to true, so just the row about a host that cannot tell the model has to spell
        // it out.
        bool modelAnswered = true;  // the host has a handler for the model question
    };
    const Case cases[] = {
        {"taxi 0xC703DB5F", 0xC703DB5F, Seat::wheel, true},
        {"taxi 0x480DAF95", 0x480DAF95, Seat::wheel, true},
        {"taxi 0x705A3E41", 0x705A3E41, Seat::wheel, true},
        {"an ordinary car", sim_models::kSaloon, Seat::wheel, false},
        {"a car whose model reads 0", 0, Seat::wheel, false},
        {"a taxi on a host that cannot tell its model", 0x705A3E41, Seat::wheel, false, false},
        {"in the back of a taxi nobody drives", 0xC703DB5F, Seat::back, false},
        {"in the back of a taxi someone else drives", 0x480DAF95, Seat::backOfSomeoneElses, false},
    };
    float y = 100.0f;
    for (const Case& c : cases) {
        // Each row gets its own stretch of street: the first vehicle stands at y 200, the eighth
        // at 900.
        y += 100.0f;
        const VehicleHandle vehicle = spawnVehicle(world, onStreet(0.0f, y), 0.0f, c.model, 3);
        if (c.seat == Seat::wheel) {
            putPlayerInVehicle(world, vehicle);
        } else {
            if (c.seat == Seat::backOfSomeoneElses) {
                ASSERT_TRUE(seatPed(world, spawnWalker(0.0f, y), vehicle, kDriverSeat));
            }
            playerLeaveVehicle(world);
            ASSERT_TRUE(seatPed(world, world.playerPed, vehicle, 0));
        }
        // A fresh record drops the taxi check cached by the previous row, which could otherwise
        // answer for this one.
        mission = MissionState{};
        onGameStart();
        world.missingHashes.clear();
        if (!c.modelAnswered) world.missingHashes.insert(native_hash::GetVehicleModel);
        frameWithKey(kStartKey);
        EXPECT_EQ(mission.active, c.starts) << c.what;
        EXPECT_EQ(mission.cachedIsTaxi, c.starts) << c.what;
        if (c.starts) {
            EXPECT_EQ(mission.taxi, vehicle) << c.what;
            EXPECT_NE(findGroup(world, mission.passengerGroup), nullptr) << c.what;
        } else {
            EXPECT_TRUE(world.drawnTexts.empty()) << c.what;
        }
        // Frees the player for the next row, whose wheel branch seats them without leaving a
        // vehicle first.
        unseatPed(world, world.playerPed);
    }
}

TEST_F(JobTest, RestartingInTheSameTaxiSkipsTheDriverAndModelQuestions) {
    startJob();
    EXPECT_EQ(callsOf(world, native_hash::GetVehicleModel), 1);
    // The job runs a frame and is quit, yet the check cached for this taxi has to outlive it.
    frame();
    frameWithKey(kQuitKey);
    ASSERT_FALSE(mission.active);
    frameWithKey(kStartKey);
    EXPECT_TRUE(mission.active);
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
    EXPECT_EQ(world.commandCount, 3u);
    // The quit key is released before the player becomes active again; still held, it would end
    // the job in the next frame.
    world.keysDown.clear();
    world.playerActive = true;
    frame();
    EXPECT_TRUE(shows("Looking for passengers"));
}

}  // namespace
