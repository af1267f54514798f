// The game played by hand: the keys held reach the job only as the host's
// key and horn commands show them, drive or walk the player, and F gets the
// player out or in; a whole fare can be played with the keys alone.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "host/natives.h"
#include "sim/play/hand_play.h"
#include "sim/play/screen_text.h"
#include "sim/session/job_session.h"
#include "sim/world/world.h"
#include "viewer/held_keys.h"

namespace {

namespace sc = scan_code;

// Runs the real job session against a world driven only by held keys. Each test gets a new world
// and session.
class HandPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world and the player's taxi are set up before the session starts, so the job finds
        // them in place.
        setUpHandPlay(world, play);
        startJobSession(world, {5, 6});
    }
    void TearDown() override { endJobSession(); }

    // One frame in the order the tests rely on: the keys are set first, so the job that runs last
    // already sees them. The frame's length comes from the clock in play.
    void frame(const std::vector<std::int32_t>& keys) {
        holdKeys(play, world, keys);
        beginFrame(world, nextFrameMs(play.clock));
        runJobFrame();
    }
    // Looked up anew on each call; a vehicle of 0 means the player is on foot.
    SimPed& me() { return world.peds.at(world.playerPed); }

    SimWorld world{5};
    HandPlay play;
};

// No frame is run here: holdKeys alone must update the controls, the horn and the key set, and the
// last checks read the same state through the calls the job uses.
TEST_F(HandPlayTest, TheKeysHeldBecomeTheControlsTheHornAndTheKeysTheJobReads) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> keys;
        HandControls controls;
        bool horn;
    };
    // Opposite keys are not cancelled against each other: all of WASD sets all four controls. Each
    // list is the full set of keys held, so a row also proves that the keys of the row before were
    // let go.
    const Case cases[] = {
        {"nothing", {}, {}, false},
        {"the arrows", {sc::kUp, sc::kLeft}, {.forward = true, .left = true}, false},
        {"the other arrows", {sc::kDown, sc::kRight}, {.back = true, .right = true}, false},
        {"WASD", {sc::kW, sc::kA, sc::kS, sc::kD}, {.forward = true, .back = true, .left = true, .right = true}, false},
        {"H sounds the horn", {sc::kH}, {}, true},
        {"so does Space, while driving", {sc::kSpace, sc::kW}, {.forward = true}, true},
        {"E and Backspace only reach the job", {sc::kE, sc::kBackspace}, {}, false},
    };
    for (const Case& c : cases) {
        holdKeys(play, world, c.keys);
        EXPECT_EQ(world.hand.forward, c.controls.forward) << c.name;
        EXPECT_EQ(world.hand.back, c.controls.back) << c.name;
        EXPECT_EQ(world.hand.left, c.controls.left) << c.name;
        EXPECT_EQ(world.hand.right, c.controls.right) << c.name;
        EXPECT_EQ(world.hornPressed, c.horn) << c.name;
        EXPECT_EQ(world.keysDown, std::set<std::int32_t>(c.keys.begin(), c.keys.end())) << c.name;
        for (const std::int32_t key : c.keys) EXPECT_TRUE(IsKeyPressed(key)) << c.name << ": key " << key;
        EXPECT_EQ(IsPlayerHornPressed(GetPlayerHandle(GetPlayerIndex())), c.horn) << c.name;
    }
}

TEST_F(HandPlayTest, APressOfFGetsThePlayerOutOrInOnce) {
    const VehicleHandle taxi = me().vehicle;
    ASSERT_NE(taxi, 0);
    ASSERT_EQ(play.taxi, taxi);
    for (int i = 0; i < 5; ++i) frame({sc::kF});
    EXPECT_EQ(me().vehicle, 0) << "held, F acts once";
    // A frame without F is the release that makes the next F count as a new press.
    frame({});
    frame({sc::kF});
    EXPECT_EQ(me().vehicle, taxi);
    EXPECT_EQ(me().seat, kDriverSeat);
}

// ---- a whole fare with the keys alone ----

// Where the route blip on a ped (the waiting passenger) or at coordinates
// (the destination) is.
std::optional<Vec3> routeTarget(const SimWorld& world, bool onPed) {
    for (const auto& [handle, blip] : world.blips) {
        // Takes the first blip with a route whose kind matches: a ped handle other than 0 marks
        // the passenger, 0 marks plain coordinates.
        if (blip.route && (blip.ped != 0) == onPed) return blipPosition(world, blip);
    }
    return std::nullopt;
}

// The keys a driver holds to get to `target` and stop within `stopWithin`
// metres of it: the wheel turned towards it, a speed that falls as it nears.
std::vector<std::int32_t> keysTowards(const SimVehicle& taxi, const Vec3& target, float stopWithin) {
    const float dx = target.x - taxi.position.x;
    const float dy = target.y - taxi.position.y;
    const float distance = std::hypot(dx, dy);
    std::vector<std::int32_t> keys;
    // The speed falls with the distance left and is 0 inside the stopping range. With stopWithin
    // 12, a target 32 m away gives 20 / 2 + 2 = 12, and from 38 m on the cap of 15 applies.
    const float wanted = distance <= stopWithin ? 0.0f : std::min(15.0f, (distance - stopWithin) / 2.0f + 2.0f);
    if (taxi.speed < wanted - 0.5f) keys.push_back(sc::kUp);
    // The margin of 0.5 on both sides keeps the keys from flickering around the wanted speed. At a
    // wanted 0 the margin would leave the taxi rolling, so it brakes until it stands.
    if (taxi.speed > wanted + 0.5f || (wanted == 0.0f && taxi.speed > 0.0f)) keys.push_back(sc::kDown);
    // Headings are in degrees, 0 along +y and growing towards -x, which is why dx is negated.
    const float heading = std::atan2(-dx, dy) * 180.0f / std::numbers::pi_v<float>;
    // Wraps the difference into -180 to 180 so that the taxi turns the short way. For a target at
    // 10 and a taxi at 350, 10 - 350 + 540 = 200, less 180 is 20: a small turn left rather than
    // 340 degrees right.
    float off = std::fmod(heading - taxi.heading + 540.0f, 360.0f) - 180.0f;
    if (distance > stopWithin && off > 4.0f) keys.push_back(sc::kLeft);
    if (distance > stopWithin && off < -4.0f) keys.push_back(sc::kRight);
    return keys;
}

// Plays like a person reading the screen: each frame's hint chooses the keys held in the next one.
TEST_F(HandPlayTest, AWholeFareIsPlayedWithTheKeysAlone) {
    std::vector<std::string> hints;
    // E is held for the first frame only, to start the job; after that the hints decide.
    std::vector<std::int32_t> keys = {sc::kE};
    constexpr int kMostFrames = 60 * 60 * 15;  // a quarter of an hour of game time
    int frames = 0;
    for (; frames < kMostFrames && !showsText(world, screen::kPaid); ++frames) {
        frame(keys);
        const std::string hint = shownHint(world);
        // Notes a hint only when it differs from the last one noted, so a hint shown for many
        // frames is listed once.
        if (!hint.empty() && (hints.empty() || hints.back() != hint)) hints.push_back(hint);
        const SimVehicle& taxi = world.vehicles.at(play.taxi);
        keys.clear();
        if (hint == screen::kSearchHint) {
            keys = {taxi.speed < 6.0f ? sc::kUp : sc::kDown};
        } else if (hint == screen::kDriveToPassengerHint) {
            // Without a blip no key is held and the taxi is left to roll for that frame.
            if (const auto passenger = routeTarget(world, true)) keys = keysTowards(taxi, *passenger, 12.0f);
        } else if (hint == screen::kHornHint) {
            // The taxi is brought to a stand first, and only then is the horn sounded.
            keys = taxi.speed > 0.0f ? std::vector<std::int32_t>{sc::kDown} : std::vector<std::int32_t>{sc::kH};
        } else if (hint == screen::kDriveToDestinationHint) {
            if (const auto destination = routeTarget(world, false)) keys = keysTowards(taxi, *destination, 30.0f);
        } else if (taxi.speed > 0.0f) {
            // Any other hint, or none, means brake, and the key is let go once the taxi stands.
            keys = {sc::kDown};
        }
    }
    ASSERT_TRUE(showsText(world, screen::kPaid)) << "no fare paid in " << frames << " frames";
    const std::vector<std::string> expected = {"Looking for passengers", "Pick up the passenger", "Sound the horn",
                                               "Wait...",                "Go to destination",     "Stop"};
    std::vector<std::string> seen;  // each hint in the order first shown
    for (const std::string& hint : hints) {
        // A hint can come back, for instance when the taxi rolls out of range and in again, so
        // only its first showing counts for the order.
        if (std::find(seen.begin(), seen.end(), hint) == seen.end()) seen.push_back(hint);
    }
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(world.payments.size(), 1u);
    EXPECT_GT(world.payments[0].amount, 0);
    EXPECT_EQ(world.money, world.payments[0].amount);
}

}  // namespace
