// The autopilot plays from what the job drew and the route blips: it starts
// the job in a taxi, cruises, picks up, sounds the horn, drives to the
// destination and stops there.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/natives.h"
#include "sim/play/autopilot.h"
#include "sim/play/job_facts.h"
#include "sim/session/job_session.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"
#include "tests/sim/sim_fixture.h"

namespace {

using AutopilotTest = SimHostTest;

// The route blip a case puts on the map before the autopilot runs: none, one on the waiting ped,
// or one at fixed coordinates.
enum class Blip { none, onPed, atCoordinates };
// The two outcomes told apart below. Braking is still an engaged drive, but with an empty route
// and a cruise speed of 0; toTarget has a route and a speed above 0.
enum class Drive { braking, toTarget };

// Each case sets up one screen by hand, runs the autopilot for a single call and checks the keys,
// the horn and the drive it leaves behind. The job itself does not run here, so the texts and
// blips are exactly those of the case.
TEST_F(AutopilotTest, ReactsToWhatTheJobShows) {
    struct Case {
        // The drawn texts in order, title first and then the hint; an empty list stands for a
        // screen on which the job shows nothing.
        std::vector<std::string> lines;
        ModelId model;
        float speed;
        Blip blip;
        bool startKey;
        // The horn expected after the call; its opposite is also the state the horn starts in.
        bool horn;
        Drive drive;
    };
    // Neighbouring rows differ in one thing to pin down one condition. With nothing drawn, a taxi
    // gets the start key and a saloon does not. With "Sound the horn" and a blip, speed 0 sounds
    // it, while 3.0 does not yet and the drive goes on; without a blip the horn still sounds, but
    // the taxi brakes.
    const Case cases[] = {
        {{}, sim_models::kTaxis[1], 0.0f, Blip::none, true, false, Drive::braking},
        {{}, sim_models::kSaloon, 0.0f, Blip::none, false, false, Drive::braking},
        {{"Revi Voruvoz", "Looking for passengers"}, sim_models::kTaxis[0], 0.0f, Blip::none, false, false, Drive::toTarget},
        {{"Revi Voruvoz", "Pick up the passenger"}, sim_models::kTaxis[0], 9.0f, Blip::onPed, false, false, Drive::toTarget},
        {{"Revi Voruvoz", "Sound the horn"}, sim_models::kTaxis[0], 0.0f, Blip::onPed, false, true, Drive::toTarget},
        {{"Revi Voruvoz", "Sound the horn"}, sim_models::kTaxis[0], 3.0f, Blip::onPed, false, false, Drive::toTarget},
        {{"Revi Voruvoz", "Sound the horn"}, sim_models::kTaxis[0], 0.0f, Blip::none, false, true, Drive::braking},
        {{"Revi Voruvoz", "Wait..."}, sim_models::kTaxis[0], 0.0f, Blip::onPed, false, false, Drive::braking},
        {{"Revi Voruvoz", "Go to destination"}, sim_models::kTaxis[0], 12.0f, Blip::atCoordinates, false, false, Drive::toTarget},
        {{"Revi Voruvoz", "Stop"}, sim_models::kTaxis[0], 12.0f, Blip::atCoordinates, false, false, Drive::braking},
        {{"Revi Voruvoz", "Fare completed!"}, sim_models::kTaxis[0], 0.0f, Blip::none, false, false, Drive::braking},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        // The world is shared by all cases, so a blip left from the previous one would give the
        // autopilot a target this case does not mean to offer.
        world.blips.clear();
        const VehicleHandle taxi = spawnVehicle(world, {0, 0, 14}, 0.0f, c.model, 3);
        world.vehicles.at(taxi).speed = c.speed;
        putPlayerInVehicle(world, taxi);
        // The ped stands there in every case, but only the onPed cases mark them with a blip.
        const PedHandle passenger = spawnPed(world, {305, 400, 14}, sim_models::kOrdinaryPeds[0]);
        // Stays 0 when the case wants no blip, which is what skips the route call below.
        BlipHandle blip = 0;
        if (c.blip == Blip::onPed) AddBlipForPed(passenger, &blip);
        if (c.blip == Blip::atCoordinates) AddBlipForCoord(-600, 300, 14, &blip);
        if (blip != 0) SetBlipRoute(blip, true);
        world.drawnTexts.clear();
        for (const std::string& line : c.lines) world.drawnTexts.push_back({.text = line});
        // Key 14 starts out held although no case calls for it, so the check below proves that the
        // autopilot lets go of keys it does not want. The assignment also drops a start key held
        // by the previous case.
        world.keysDown = {14};
        // Starting from the opposite state means the autopilot has to set the horn itself: where
        // silence is expected, the horn begins pressed and must be released.
        world.hornPressed = !c.horn;

        // A new autopilot for each case, so that no press begun in an earlier one carries over.
        Autopilot pilot;
        playAutopilot(pilot, world);

        EXPECT_EQ(world.keysDown.contains(keys::kStart), c.startKey);
        EXPECT_FALSE(world.keysDown.contains(14));
        EXPECT_EQ(world.hornPressed, c.horn);
        const StreetDrive& drive = world.vehicles.at(taxi).drive;
        EXPECT_TRUE(drive.engaged);
        if (c.drive == Drive::braking) {
            EXPECT_TRUE(drive.route.empty());
            EXPECT_EQ(drive.cruiseSpeed, 0.0f);
        } else {
            // This has to stop the test when it fails, because back() on an empty route below
            // would be undefined.
            ASSERT_FALSE(drive.route.empty());
            EXPECT_GT(drive.cruiseSpeed, 0.0f);
        }
        // "Looking for passengers" has no blip, so its cruise may end anywhere; an end point is
        // only checked where a blip names one.
        if (c.drive == Drive::toTarget && c.blip != Blip::none) {
            const Vec3 end = drive.route.back();
            // The route ends on the street point closest to the blip, not on the blip itself. The
            // floats are compared exactly, so the last route point must be that very point.
            const Vec3 expected = c.blip == Blip::onPed ? city::closestStreetPoint(305, 400) : city::closestStreetPoint(-600, 300);
            EXPECT_EQ(end.x, expected.x);
            EXPECT_EQ(end.y, expected.y);
        }
        // Puts the player back on foot before the next case seats them in its own vehicle.
        playerLeaveVehicle(world);
    }
}

// The same autopilot is called twice, first while the player sits in the taxi and again after they
// left it. The second call is given no vehicle, so the taxi to return to has to come from what the
// autopilot or the world kept.
TEST_F(AutopilotTest, GetsBackIntoItsTaxi) {
    const VehicleHandle taxi = spawnVehicle(world, {0, 0, 14}, 0.0f, sim_models::kTaxis[0], 3);
    putPlayerInVehicle(world, taxi);
    Autopilot pilot;
    playAutopilot(pilot, world);
    playerLeaveVehicle(world);
    world.drawnTexts = {{.text = "Get back on the car"}};
    playAutopilot(pilot, world);
    EXPECT_TRUE(IsPedInVehicle(world.playerPed, taxi));
}

// A press lasts as long as a hand holds it, whatever the screen shows
// meanwhile: the horn 0.2 to 2 s, the start key a tap or now and then
// seconds; never a single frame.
TEST_F(AutopilotTest, HoldsTheHornAndTheStartKeyAsAHandDoes) {
    const VehicleHandle taxi = spawnVehicle(world, {0, 0, 14}, 0.0f, sim_models::kTaxis[0], 3);
    putPlayerInVehicle(world, taxi);
    // The horn round draws the horn hint; the start key round draws nothing, which is the idle
    // screen that calls for the start key.
    for (const bool horn : {true, false}) {
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            Autopilot pilot;
            // The seed decides how this hand holds its keys, so twenty seeds try twenty hands
            // against the same limits.
            pilot.hands = makeHands(seed);
            world.drawnTexts.clear();
            if (horn) world.drawnTexts = {{.text = "Revi Voruvoz"}, {.text = "Sound the horn"}};
            playAutopilot(pilot, world);
            std::uint32_t heldMs = 0;
            // If the autopilot never presses at all, the loop is skipped and heldMs stays 0, which
            // the lower limits below then reject.
            while (horn ? world.hornPressed : world.keysDown.contains(keys::kStart)) {
                beginFrame(world, 10);
                world.drawnTexts = {{.text = "Revi Voruvoz"}, {.text = "Wait..."}};  // the press has acted
                heldMs += 10;
                playAutopilot(pilot, world);
                // Ends the loop if the press is never released.
                ASSERT_LE(heldMs, 5000u);
            }
            if (horn) {
                EXPECT_GE(heldMs, kShortestHornMs) << seed;
                // Time is counted in steps of 10 ms, so a release shows up to one step late: a
                // hold of 1995 ms would be counted as 2000. The extra 10 allows for that.
                EXPECT_LE(heldMs, kLongestHornMs + 10) << seed;
            } else {
                EXPECT_GE(heldMs, kShortestTapMs) << seed;
                // A start press may be a tap or a long hold, so the range runs from the shortest
                // tap to the longest long hold.
                EXPECT_LE(heldMs, kLongestLongHoldMs + 10) << seed;
            }
        }
    }
}

// With the job itself: the autopilot earns its money. Fares take a few
// game minutes each; the job's own draws decide how long exactly.
TEST_F(AutopilotTest, PlaysTheJobToAPaidFare) {
    world.ambientPeds = 48;
    runGameStart();
    const VehicleHandle taxi = spawnVehicle(world, city::closestPathNode(0, 0), 0.0f, sim_models::kTaxis[2], 3);
    putPlayerInVehicle(world, taxi);
    Autopilot pilot;
    // Reads the texts drawn at the moment of the call, so the loop below must ask after the job
    // has run its frame.
    auto resultShown = [this] {
        return std::any_of(world.drawnTexts.begin(), world.drawnTexts.end(),
                           [](const DrawnText& line) { return line.text == "Fare completed!"; });
    };
    // The autopilot acts on what the previous job frame drew, then time moves on, then the job
    // sees the keys and draws again. The limit of 20 * 60 * 1000 ms is 20 minutes of simulated
    // time, not of waiting.
    for (std::uint32_t t = 0; t < 20 * 60 * 1000 && !resultShown(); t += kSimFrameMs) {
        playAutopilot(pilot, world);
        beginFrame(world, kSimFrameMs);
        runJobFrame();
    }
    ASSERT_TRUE(resultShown()) << "no fare completed in 20 game minutes";
    // Checked before payments[0] is read; it also proves that one fare pays once.
    ASSERT_EQ(world.payments.size(), 1u);
    EXPECT_GT(world.payments[0].amount, 0);
    EXPECT_EQ(world.money, world.payments[0].amount);
}

}  // namespace
