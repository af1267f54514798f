// Backspace in every state, and the leash on a player who walks away.
#include "host/natives.h"
#include "sim/world/steering.h"
#include "tests/taxi/job_fixture.h"

namespace {

// Presses the quit key in the different states of the taxi job and checks what is left in the
// mission state and in the simulated world. While searching or on foot the key ends the job. With
// passengers waiting or riding it gives up just them, and the search goes on. A result screen
// ignores it. HeldBackspace repeats this for held keys by comparing the mission before and after a
// frame, and the last tests cover the distance the player may walk from the taxi and the return to
// it.
TEST_F(JobTest, BackspaceWhileSearchingQuitsTheJob) {
    startJob();
    frame();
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
    // The group vanishes from the host while the job still holds its handle. Quitting then has to
    // check that the group exists before it asks for its removal.
    world.groups.erase(mission.passengerGroup);
    frameWithKey(kQuitKey);
    EXPECT_FALSE(mission.active);
    EXPECT_TRUE(std::none_of(world.commandCalls.begin(), world.commandCalls.end(),
                             [](const CommandCall& c) { return c.hash == native_hash::RemoveGroup; }));
}

TEST_F(JobTest, BackspaceAtThePickupGivesUpThePassengersAndSearchesOn) {
    // The walker is put where the first search looks, so a single frame after the start is enough
    // to list a passenger.
    const PedHandle walker = spawnWalker(4.0f, 40.0f);
    startJob();
    frame();
    ASSERT_EQ(mission.passengers.size(), 1u);
    frameWithKey(kQuitKey);
    EXPECT_TRUE(mission.active);
    EXPECT_TRUE(mission.passengers.empty());
    EXPECT_FALSE(findPed(world, walker)->keptByScript);
    EXPECT_EQ(findBlip(world, mission.searchBlip), nullptr);
    // A zero resultUntil means that no result screen is pending, so the next frame can go straight
    // back to searching.
    EXPECT_EQ(mission.resultUntil, 0u);
    frame();
    EXPECT_TRUE(shows("Looking for passengers"));
}

TEST_F(JobTest, BackspaceDuringTheRideDropsThePassengerUnpaidWithoutResultScreen) {
    const PedHandle passenger = startRide();
    // The drive builds up some metered distance. Without it the later comparison of the distance
    // with its earlier value would prove little.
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
    // This frame runs without the key, to show that leaving the taxi prompts the player but does
    // not end the job by itself.
    frame();
    EXPECT_TRUE(shows("Get back on the car"));
    EXPECT_TRUE(shows("[backspace] to quit"));
    EXPECT_TRUE(mission.active);
    frameWithKey(kQuitKey);
    EXPECT_FALSE(mission.active);
}

TEST_F(JobTest, TheResultScreenIgnoresBackspace) {
    startRide();
    // The death of the passenger loses the fare and brings up the result screen, the state this
    // test needs before it presses the key.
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
    // The prompt to get back wins over a result screen that is still up.
    EXPECT_TRUE(shows("Get back on the car"));
    EXPECT_FALSE(shows("Fare lost :("));
}

// A hand holds a tap of Backspace for several frames and a held key reads
// pressed in every one of them; what a press does, it does once.
class HeldBackspace : public JobTest {
public:
    enum class Where { pickup, ride, search, onFoot };
    enum class Act { none, giveUp, drop, quit };
    // GoogleTest finds this function by argument lookup, so a failed comparison prints words
    // instead of a number.
    friend void PrintTo(Act act, std::ostream* out) {
        // The names are indexed by the value of Act and must stay in its order: drop is 2 and
        // prints "dropped the ride".
        constexpr const char* kNames[] = {"nothing", "gave up the passengers", "dropped the ride", "quit the job"};
        *out << kNames[static_cast<int>(act)];
    }

    // One frame with Backspace down or up, and what the job did on it: quit,
    // dropped the ride or gave up the waiting passengers (neither showing a
    // result screen).
    Act frameWithBackspace(bool down) {
        // The state is read before the frame, because the act is worked out from what changed
        // during it.
        const bool wasActive = mission.active;
        const bool wasRiding = mission.riding;
        const bool hadPassengers = !mission.passengers.empty();
        if (down) world.keysDown = {kQuitKey};
        frame();
        world.keysDown.clear();
        // The order of these checks matters. A quit comes first, since it may end a ride as well.
        // A result screen is not the key's doing and counts as none. A dropped ride is tested
        // before the passenger list, so that a list emptied along with the ride is not reported as
        // giveUp.
        if (wasActive && !mission.active) return Act::quit;
        if (mission.resultUntil != 0) return Act::none;
        if (wasRiding && !mission.riding) return Act::drop;
        if (hadPassengers && mission.passengers.empty()) return Act::giveUp;
        return Act::none;
    }

    // Brings the job, active or idle, to `where` with no key down.
    void reach(Where where) {
        if (where == Where::onFoot) {
            // Going through the search first makes sure that no passengers are listed when the
            // player steps out.
            reach(Where::search);
            playerLeaveVehicle(world);
            frame();
            return;
        }
        // A former case may have left the player on foot or the job idle, so both are put right
        // before going on.
        putPlayerInVehicle(world, taxi);
        if (!mission.active) startJob();
        frame();
        if (where == Where::search) {
            ASSERT_TRUE(mission.passengers.empty());
            return;
        }
        if (mission.passengers.empty()) spawnWalker(4.0f, 40.0f);
        // Search attempts can be up to ten seconds apart, so a passenger may take many frames to
        // find. The limit turns an endless wait into a failure.
        for (int i = 0; i < 1000 && mission.passengers.empty(); ++i) frame();
        ASSERT_FALSE(mission.passengers.empty()) << "no passenger found";
        if (where == Where::pickup) return;
        frame();
        // The horn is down for one frame to call the waiting passengers, and the loop below gives
        // them time to get in.
        world.hornPressed = true;
        frame();
        world.hornPressed = false;
        for (int i = 0; i < 900 && !mission.riding; ++i) frame();
        ASSERT_TRUE(mission.riding) << "the ride did not start";
    }
};

TEST_F(HeldBackspace, APressActsOnceHoweverLongItIsHeldAndAgainAfterItIsLetGo) {
    struct Case {
        Where where;
        const char* name;
        Act act;           // what the press does in its first frame
        bool jobGoesOn;    // the job is still active once the press has acted
    };
    const Case cases[] = {
        {Where::pickup, "at the pickup", Act::giveUp, true},
        {Where::ride, "in the ride", Act::drop, true},
        {Where::search, "in the search", Act::quit, false},
        {Where::onFoot, "on foot", Act::quit, false},
    };
    for (const Case& c : cases) {
        for (const int holdFrames : {1, 2, 6, 15, 120}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", held " << holdFrames << " frames");
            // Each combination starts from the same seed and seat count, so nothing carries over
            // from the case before.
            restartInTaxi(7, 3);
            onGameStart();
            reach(c.where);
            // A failed ASSERT inside reach returns from reach alone, so the test has to stop
            // itself here.
            if (HasFatalFailure()) return;

            EXPECT_EQ(frameWithBackspace(true), c.act);
            // The first frame of the hold is already done: a hold of 6 leaves 5 frames here, a
            // hold of 1 leaves none. After giveUp or drop the job is searching, where a new press
            // would quit, so a held key taken for a new press would end the job in this loop.
            for (int held = 1; held < holdFrames; ++held) {
                EXPECT_EQ(frameWithBackspace(true), Act::none) << "frame " << held + 1 << " of the hold";
            }
            EXPECT_EQ(mission.active, c.jobGoesOn);
            EXPECT_EQ(frameWithBackspace(false), Act::none) << "let go";

            reach(c.where);
            if (HasFatalFailure()) return;
            EXPECT_EQ(frameWithBackspace(true), c.act) << "a second press";
        }
    }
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
    // The second case is a 24-32-40 triangle, so its distance is exactly 40 although neither
    // offset is. A check of each axis by itself would not tell it from a shorter walk.
    for (const Case c : {Case{40.0f, 0.0f, false}, Case{24.0f, 32.0f, false}, Case{0.0f, -40.0f, false},
                         Case{40.01f, 0.0f, true}}) {
        if (!mission.active) startJob();
        playerLeaveVehicle(world);
        // At 40 units out and 30 up the distance in space is 50, so the cases that must not quit
        // would fail if height were counted.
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
    // Stepping out pauses the ride without ending it, which is why the same passenger is still
    // listed after the return.
    EXPECT_TRUE(mission.riding);
    putPlayerInVehicle(world, taxi);
    frame();
    EXPECT_TRUE(mission.riding);
    EXPECT_TRUE(shows("Go to destination"));
    EXPECT_EQ(mission.passengers.front(), passenger);
}

}  // namespace
