// The world played by hand: the controls drive the player's vehicle or walk
// the player, and the door gets the player out or in.
#include <cmath>

#include "sim/world/city_map.h"
#include "sim/world/hand_controls.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"
#include "tests/sim/sim_fixture.h"

namespace {

// Holds the hand controls for a set time in 20 ms frames and checks where the vehicle or the
// player ends up. The fixture marks the world as played by hand and seats the player in a taxi
// facing north. The controls lie in world.hand and act when a frame begins, while the door is a
// separate call that acts at once. The last test leaves the mark off and expects the same controls
// to do nothing.
constexpr std::uint32_t kHandFrameMs = 20;
// Must match the frame length, 1000 / 20 = 50, because hold() turns seconds into frames with it.
constexpr int kFramesPerSecond = 50;

class HandControlsTest : public SimHostTest {
protected:
    void SetUp() override {
        SimHostTest::SetUp();
        world.playedByHand = true;
        taxi = spawnVehicle(world, {0.0f, 20.0f, 14.0f}, 0.0f, sim_models::kTaxis[0], 3);
        putPlayerInVehicle(world, taxi);
    }
    SimVehicle& car() { return world.vehicles.at(taxi); }
    SimPed& me() { return world.peds.at(world.playerPed); }
    void hold(HandControls controls, float seconds) {
        // Assigning the controls would reset the time spent standing on the brake, which is state
        // and not a key. It is saved and put back so that reversing can carry on across calls.
        const float standing = world.hand.standingOnBrakeSeconds;
        world.hand = controls;
        world.hand.standingOnBrakeSeconds = standing;
        // Rounded, so that a product such as 1.2 * 50 that comes out a hair under 60 does not lose
        // a frame.
        for (int i = 0; i < std::lround(seconds * kFramesPerSecond); ++i) beginFrame(world, kHandFrameMs);
    }
    VehicleHandle taxi = 0;
};

const HandControls kForward{.forward = true};
const HandControls kBack{.back = true};
const HandControls kNothing{};

TEST_F(HandControlsTest, TheControlsDriveTheVehicle) {
    struct Case {
        const char* name;
        float startSpeed;
        HandControls held;
        float seconds;
        // Bounds on the signed speed, negative in reverse. Where both are equal the speed must hit
        // its limit exactly.
        float least, most;  // the speed after them, m/s
        float dx, dy;       // the sign of the move along x and y (0: no move of 1 cm)
    };
    // One second from a standstill reaches about 5 m/s, and 10 grows to about 15 in the same time.
    // From 24 the car stops gaining at 25, and in reverse at -6. Half a second of forward from -6
    // leaves it between -2 and -1, still rolling back, so braking is stronger than accelerating.
    const Case cases[] = {
        {"accelerating from a standstill", 0.0f, kForward, 1.0f, 4.9f, 5.1f, 0, 1},
        {"at top speed it goes no faster", 24.0f, kForward, 6.0f, 25.0f, 25.0f, 0, 1},
        {"braking stops it", 10.0f, kBack, 1.2f, 0.0f, 0.0f, 0, 1},
        {"the brake held at a standstill reverses after a moment", 0.0f, kBack, 5.0f, -6.0f, -6.0f, 0, -1},
        {"the brake held only briefly at a standstill does not", 0.0f, kBack, 0.2f, 0.0f, 0.0f, 0, 0},
        {"accelerating while reversing brakes first", -6.0f, kForward, 0.5f, -2.0f, -1.0f, 0, -1},
        {"let go, it coasts to a standstill and stays there", 10.0f, kNothing, 10.0f, 0.0f, 0.0f, 0, 1},
        {"turning left while driving north heads west", 10.0f, {.forward = true, .left = true}, 1.0f, 14.9f, 15.1f, -1, 1},
        {"turning right heads east", 10.0f, {.forward = true, .right = true}, 1.0f, 14.9f, 15.1f, 1, 1},
        {"the wheel turned at a standstill does nothing", 0.0f, {.left = true}, 1.0f, 0.0f, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        // The cases share one taxi, so place, heading and speed are reset each time.
        car().position = {0.0f, 20.0f, 14.0f};
        car().heading = 0.0f;
        car().speed = c.startSpeed;
        // Clears the brake time as well, which hold() would otherwise carry over from the case
        // before and so start the reverse too early.
        world.hand = {};
        hold(c.held, c.seconds);
        EXPECT_GE(car().speed, c.least) << c.name;
        EXPECT_LE(car().speed, c.most) << c.name;
        const float dx = car().position.x;
        const float dy = car().position.y - 20.0f;
        // Reduces the move to its sign, with anything under 1 cm taken as no move, so that a
        // rounding error does not count as a direction.
        EXPECT_EQ(std::fabs(dx) < 0.01f ? 0 : dx > 0 ? 1 : -1, c.dx) << c.name << ": moved " << dx << " along x";
        EXPECT_EQ(std::fabs(dy) < 0.01f ? 0 : dy > 0 ? 1 : -1, c.dy) << c.name << ": moved " << dy << " along y";
        EXPECT_EQ(me().position.x, car().position.x) << c.name << ": the driver rides along";
    }
}

// Reversing, the wheel turns the car the way a reversing car turns: left
// swings the back to the left, so the nose turns right.
TEST_F(HandControlsTest, ReversingTurnsTheOtherWay) {
    car().speed = -5.0f;
    // Taken as long enough on the brake already, so the car goes on reversing under the held key
    // with no wait first.
    world.hand.standingOnBrakeSeconds = 1.0f;
    hold({.back = true, .left = true}, 0.6f);
    // Left raises the heading when driving forward, so a negative one shows the turn reversed.
    EXPECT_LT(car().heading, -5.0f);
}

TEST_F(HandControlsTest, TheCityEdgeStopsTheVehicle) {
    // Starts 20 m short of the edge and holds forward for 20 s, far more than needed to cross it.
    // The car may pass kMaxY but must stay within 60 m of it.
    car().position = {0.0f, city::kMaxY - 20.0f, 14.0f};
    hold(kForward, 20.0f);
    EXPECT_LE(car().position.y, city::kMaxY + 60.0f);
    EXPECT_GT(car().position.y, city::kMaxY);
    EXPECT_LT(car().speed, 25.0f) << "held at the edge, never up to full speed";
}

TEST_F(HandControlsTest, OnFootTheControlsWalkAndTurn) {
    ASSERT_TRUE(useVehicleDoor(world));
    ASSERT_EQ(me().vehicle, 0);
    // Heading 0 faces north, along y, so the first walk must change y alone.
    me().heading = 0.0f;
    const Vec3 from = me().position;
    hold(kForward, 1.0f);
    EXPECT_NEAR(me().position.y - from.y, 2.5f, 0.05f) << "a second's walk north";
    EXPECT_NEAR(me().position.x, from.x, 1e-3f);
    // From heading 0, half a second to the left gives about 90 degrees, which faces west.
    hold({.left = true}, 0.5f);
    EXPECT_NEAR(me().heading, 90.0f, 1.0f) << "half a second turning left";
    // Facing west, a step back goes east, so x grows. In one second it covers 1.2 m against 2.5 m
    // forward.
    hold(kBack, 1.0f);
    EXPECT_NEAR(me().position.x - from.x, 1.2f, 0.05f) << "a step back, facing west";
    EXPECT_EQ(car().position.y, 20.0f) << "the taxi stands where it was left";
}

TEST_F(HandControlsTest, TheDoorGetsThePlayerOutAndIntoTheNearestVehicleInReach) {
    const VehicleHandle saloon = spawnVehicle(world, {30.0f, 20.0f, 14.0f}, 0.0f, sim_models::kSaloon, 1);
    // Put 3 m from the taxi, so that it lies near the player who gets out and would be a candidate
    // if it were not wrecked.
    const VehicleHandle wreck = spawnVehicle(world, {-3.0f, 20.5f, 14.0f}, 0.0f, sim_models::kSaloon, 1);
    wreckVehicle(world, wreck);
    car().speed = 8.0f;

    ASSERT_TRUE(useVehicleDoor(world));
    EXPECT_EQ(me().vehicle, 0);
    EXPECT_EQ(car().driver, 0);
    EXPECT_EQ(car().speed, 0.0f) << "left standing";

    ASSERT_TRUE(useVehicleDoor(world)) << "the taxi is in reach, the wreck is not taken";
    EXPECT_EQ(me().vehicle, taxi);
    EXPECT_EQ(me().seat, kDriverSeat);

    ASSERT_TRUE(useVehicleDoor(world));
    // 10 m from the saloon at x = 30 and 20 m from the taxi, so the door finds neither. At x = 26
    // the saloon is 4 m away and is taken.
    me().position = {20.0f, 20.0f, 14.0f};
    EXPECT_FALSE(useVehicleDoor(world)) << "nothing within reach";
    me().position = {26.0f, 20.0f, 14.0f};
    ASSERT_TRUE(useVehicleDoor(world));
    EXPECT_EQ(me().vehicle, saloon);
}

TEST(HandControls, AWorldNotPlayedByHandIgnoresThem) {
    // A world of its own without the fixture, which would have set playedByHand.
    SimWorld world(7);
    world.ambientPeds = 0;
    const VehicleHandle taxi = spawnVehicle(world, {0.0f, 20.0f, 14.0f}, 0.0f, sim_models::kTaxis[0], 3);
    putPlayerInVehicle(world, taxi);
    world.vehicles.at(taxi).speed = 5.0f;
    // Brake and left would change both the speed and the heading if they were heeded, so each has
    // its own check.
    world.hand = {.back = true, .left = true};
    for (int i = 0; i < kFramesPerSecond; ++i) beginFrame(world, kHandFrameMs);
    EXPECT_EQ(world.vehicles.at(taxi).speed, 5.0f) << "it rolls on as before";
    EXPECT_EQ(world.vehicles.at(taxi).heading, 0.0f);
}

}  // namespace
