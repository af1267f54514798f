// Driving along the street grid: vehicles keep to the streets, move
// continuously within their limits, slow for turns and stop at the target.
#include <cmath>

#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/steering.h"
#include "sim/world/world_helpers.h"
#include "tests/sim/sim_fixture.h"

namespace {

using SteeringTest = SimHostTest;

// Drives cars along the street grid one frame at a time and watches position, speed and heading.
// The steering is asked anew before each frame, and beginFrame then moves the car, so both calls
// are needed for progress. The checks bound the length of each step, the distance from the
// streets, the speed in turns and the place where the car comes to rest. A last test brakes a
// rolling car and measures how far it goes.
constexpr float kCruise = 14.0f;

// Lying on a street of either direction is enough, with a tolerance of 0.6.
bool onStreet(const Vec3& p) { return city::onNorthSouthStreet(p, 0.6f) || city::onEastWestStreet(p, 0.6f); }

TEST_F(SteeringTest, DrivesAlongTheStreetsToTheTargetAndStandsThere) {
    struct Case {
        const char* name;
        Vec3 from;
        float heading;
        Vec3 to;
    };
    const Case cases[] = {
        {"along one street", {0, 0, 0}, 0.0f, {0, 700, 0}},
        {"two turns", {0, 0, 0}, 0.0f, {430, 515, 0}},
        {"target behind", {300, 200, 0}, 0.0f, {300, -150, 0}},
        {"from an east-west street", {150, 400, 0}, 90.0f, {-420, -260, 0}},
        {"starting off the street", {37, 52, 0}, 45.0f, {600, 100, 0}},
        {"target in a block", {0, 0, 0}, 0.0f, {262, 348, 0}},
    };
    for (const Case& c : cases) {
        const VehicleHandle car = spawnVehicle(world, c.from, c.heading, sim_models::kTaxis[0], 3);
        // A target inside a block cannot be driven to, so arrival is measured at the nearest
        // street point instead.
        const Vec3 goal = city::closestStreetPoint(c.to.x, c.to.y);
        Vec3 last = c.from;
        float fastest = 0.0f;
        int frames = 0;
        for (; frames < 10'000; ++frames) {
            driveAlongStreets(world, car, c.to, kCruise);
            beginFrame(world, kSimFrameMs);
            const SimVehicle& v = world.vehicles.at(car);
            const float step = std::hypot(v.position.x - last.x, v.position.y - last.y);
            // No step may be longer than cruising speed allows in one frame, with a millimetre for
            // rounding, so a car moved to a street in one jump would fail here.
            ASSERT_LE(step, kCruise * kSimFrameMs / 1000.0f + 1e-3f) << c.name << ": a jump at frame " << frames;
            // One case starts off the street at (37, 52), so the first frames are left for
            // reaching it.
            if (frames > 200) {
                ASSERT_TRUE(onStreet(v.position)) << c.name << " left the streets at " << v.position.x << "," << v.position.y;
            }
            fastest = std::max(fastest, v.speed);
            last = v.position;
            // Both conditions are needed: the speed alone may be 0 at the start, and nearness
            // alone would accept a car still driving through.
            if (v.speed == 0.0f && std::hypot(goal.x - v.position.x, goal.y - v.position.y) < 0.6f) break;
        }
        EXPECT_LT(frames, 10'000) << c.name << ": never arrived";
        EXPECT_LE(fastest, kCruise) << c.name;
    }
}

// Through a turn the vehicle is down to corner speed (6 m/s, give or take
// one frame's braking at 6 m/s^2); on the long straights it cruises.
TEST_F(SteeringTest, SlowsForTurnsAndCruisesOnStraights) {
    const VehicleHandle car = spawnVehicle(world, {0, 0, 0}, 0.0f, sim_models::kTaxis[0], 3);
    const Vec3 target{1000, 1000, 0};
    float lastHeading = 0.0f;
    float fastest = 0.0f;
    int turns = 0;
    for (int frame = 0; frame < 20'000; ++frame) {
        driveAlongStreets(world, car, target, kCruise);
        beginFrame(world, kSimFrameMs);
        const SimVehicle& v = world.vehicles.at(car);
        // A corner shows as a jump of the heading within one frame, which is what counts as a
        // turn.
        if (std::fabs(v.heading - lastHeading) > 30.0f) {
            ++turns;
            EXPECT_LE(v.speed, 6.0f + 6.0f * kSimFrameMs / 1000.0f) << "turned at " << v.speed << " m/s";  // within a frame's braking
        }
        fastest = std::max(fastest, v.speed);
        lastHeading = v.heading;
        // The first frames are let pass so that a car not yet under way is not taken for one that
        // has arrived.
        if (v.speed == 0.0f && frame > 10) break;
    }
    // From (0, 0) to (1000, 1000) one corner is enough, so a second turn would mean a detour.
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(fastest, kCruise);
    EXPECT_NEAR(world.vehicles.at(car).position.x, 1000.0f, 0.6f);
    EXPECT_NEAR(world.vehicles.at(car).position.y, 1000.0f, 0.6f);
}

TEST_F(SteeringTest, BrakingStopsWithinTheBrakingDistance) {
    const VehicleHandle car = spawnVehicle(world, {0, 0, 0}, 0.0f, sim_models::kTaxis[0], 3);
    world.vehicles.at(car).speed = 12.0f;
    // Asked for once only; the braking must last through the frames that follow until the car
    // stands.
    brakeVehicle(world, car);
    for (int frame = 0; frame < 200; ++frame) beginFrame(world, kSimFrameMs);
    const SimVehicle& v = world.vehicles.at(car);
    EXPECT_EQ(v.speed, 0.0f);
    EXPECT_GT(v.position.y, 10.0f) << "stopped dead";
    // From 12 m/s at 6 m/s^2 the car needs 12 * 12 / (2 * 6) = 12 m. The bound adds a second's
    // travel of 12 m, so it may roll less than 24 m, and it must go more than 10.
    EXPECT_LT(v.position.y, 12.0f + 12.0f * 12.0f / (2 * 6.0f)) << "rolled on too far";
}

}  // namespace
