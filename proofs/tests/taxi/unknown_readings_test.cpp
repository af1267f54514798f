// Readings the host answers with NaN or infinity never count as arriving or
// standing still and never reach the meter or the review. A car backing
// away, read as a negative speed, is no standstill either; the meter takes
// its speed's magnitude.
#include <cmath>
#include <limits>

#include "host/natives.h"
#include "sim/soak/chaos.h"
#include "tests/taxi/job_fixture.h"

namespace {

namespace nh = native_hash;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();

// Every answer of `hash` is replaced by `value` from now on.
void answerWith(SimWorld& world, NativeHash hash, float value) {
    world.commandAnswered = [hash, value](SimWorld&, const CommandCall& call, NativeCallContext& ctx) {
        if (call.hash == hash) bendReading(hash, value, ctx);
    };
}

struct UnknownReadingCase {
    const char* name;
    NativeHash hash;
    float answer;
    bool nearAndRolling;  // 20 m from the destination at 5 m/s, or standing far from it
    const char* hint;
    float meteredSpeed;   // the most speed metered: what the taxi rolled, or the reading's magnitude
};

class UnknownReadings : public JobTest, public ::testing::WithParamInterface<UnknownReadingCase> {};

TEST_P(UnknownReadings, NeverPayAndNeverInflateTheMeter) {
    const UnknownReadingCase& c = GetParam();
    startRide();
    SimVehicle& car = *findVehicle(world, taxi);
    car.drive = {};
    if (c.nearAndRolling) {
        car.position = {mission.destination.x + 20.0f, mission.destination.y, mission.destination.z};
        car.speed = 5.0f;
    }
    answerWith(world, c.hash, c.answer);
    for (int i = 0; i < 30; ++i) frame();

    EXPECT_TRUE(world.payments.empty());
    EXPECT_TRUE(mission.riding);
    EXPECT_TRUE(shows(c.hint));
    EXPECT_TRUE(std::isfinite(mission.trip.distanceMetres));
    EXPECT_LT(mission.trip.distanceMetres, 30 * c.meteredSpeed * kSimFrameMs / 1000.0 + 1.0);
    EXPECT_TRUE(std::isfinite(mission.trip.total));

    // Once the host answers truly again, the taxi is paid where it stands still.
    world.commandAnswered = nullptr;
    car.position = {mission.destination.x + 20.0f, mission.destination.y, mission.destination.z};
    car.speed = 0.0f;
    frame();
    ASSERT_EQ(world.payments.size(), 1u);
    EXPECT_LT(world.payments[0].amount, 100);
}

INSTANTIATE_TEST_SUITE_P(
    RideFrame, UnknownReadings,
    ::testing::Values(
        UnknownReadingCase{"DistanceMinusInfinity", nh::GetDistance2D, -kInf, false, "Go to destination", 5.0f},
        UnknownReadingCase{"DistanceNaN", nh::GetDistance2D, kNotANumber, false, "Go to destination", 5.0f},
        UnknownReadingCase{"SpeedMinusInfinity", nh::GetVehicleSpeed, -kInf, true, "Stop", 5.0f},
        UnknownReadingCase{"SpeedInfinity", nh::GetVehicleSpeed, kInf, true, "Stop", 5.0f},
        UnknownReadingCase{"SpeedNaN", nh::GetVehicleSpeed, kNotANumber, true, "Stop", 5.0f},
        // A host that reads a car backing away as a negative speed: no standstill either.
        UnknownReadingCase{"SpeedOfACarBackingAway", nh::GetVehicleSpeed, -20.0f, true, "Stop", 20.0f}),
    [](const ::testing::TestParamInfo<UnknownReadingCase>& info) { return std::string(info.param.name); });

// A ride start the host could not place earns no time or distance bonus
// rather than one grown from an infinite route.
TEST_F(JobTest, ARideStartWithoutAPositionEarnsNoRouteBonus) {
    for (const float origin : {kInf, -kInf, kNotANumber}) {
        TripReview review(taxi, Vec3{origin, origin, 0.0f}, Vec3{100.0f, 100.0f, 0.0f}, mission.settings);
        EXPECT_EQ(review.routeDistance, 0.0f) << origin;
        EXPECT_EQ(review.expectedSeconds, 0) << origin;
        review.evaluate(mission.settings, mission.tipRandom);
        EXPECT_LE(review.timeBonus, 0) << origin;
        EXPECT_EQ(review.distanceBonus, 0) << origin;
        EXPECT_LE(review.tip, 16) << "at most the fixed parts of the best review";
    }
}

}  // namespace
