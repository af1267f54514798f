// One ride frame with the taxi placed, its speed read and the clock moved on:
// arrival, the hint, what the frame adds to the meter, and when the boarding
// closes. Distances are in the x-y plane, speeds in units per second.
#include <limits>
#include <vector>

#include "host/natives.h"
#include "sim/soak/chaos.h"
#include "tests/taxi/job_fixture.h"

namespace {

// A destination whose coordinates add exactly to the offsets used below.
constexpr Vec3 kDestination{1000.0f, 500.0f, 0.0f};

struct RideFrameCase {
    const char* name;
    float fromDestination;  // where the taxi stands
    float speed;            // what the host reads for it
    std::uint32_t dtMs;     // since the previous ride frame
    bool paid;
    const char* hint;       // nullptr: no hint in the frame of the payment
    double addsMetres;      // to the distance meter
    std::uint32_t addsSlowMs;
};

class OneRideFrame : public JobTest, public ::testing::WithParamInterface<RideFrameCase> {};

TEST_P(OneRideFrame, ArrivalHintAndMeter) {
    const RideFrameCase& c = GetParam();
    startRide();
    mission.destination = kDestination;
    SimVehicle& car = *findVehicle(world, taxi);
    car.drive = {};
    const double metresBefore = mission.trip.distanceMetres;
    const std::uint32_t slowBefore = mission.trip.slowTrafficMs;

    beginFrame(world, c.dtMs);  // the world steps, then the taxi is where the case puts it
    car.position = {kDestination.x + c.fromDestination, kDestination.y, kDestination.z};
    car.speed = c.speed;
    // The simulated host reads a speed without its sign; the case's reading
    // is the host's answer, a negative one included.
    world.commandAnswered = [&c](SimWorld&, const CommandCall& call, NativeCallContext& ctx) {
        if (call.hash == native_hash::GetVehicleSpeed) bendReading(call.hash, c.speed, ctx);
    };
    onFrame();
    world.commandAnswered = nullptr;

    EXPECT_EQ(world.payments.size(), c.paid ? 1u : 0u);
    EXPECT_EQ(mission.riding, !c.paid);
    for (const char* hint : {"Stop", "Go to destination"}) {
        EXPECT_EQ(shows(hint), c.hint != nullptr && std::string_view(hint) == c.hint) << hint;
    }
    // The frame of the payment is metered too.
    EXPECT_NEAR(mission.trip.distanceMetres - metresBefore, c.addsMetres, 1e-6);
    EXPECT_EQ(mission.trip.slowTrafficMs - slowBefore, c.addsSlowMs);
}

// Metres added are the frame's seconds times the speed read: 0.06 and 0.05
// are their single-precision values widened.
INSTANTIATE_TEST_SUITE_P(
    TaxiPlaced, OneRideFrame,
    ::testing::Values(
        RideFrameCase{"StandingJustInsideTheRadiusIsPaid", 59.9f, 0.0f, 1000, true, nullptr, 0.0, 1000},
        RideFrameCase{"StandingOnTheRadiusIsNotThereYet", 60.0f, 0.0f, 1000, false, "Go to destination", 0.0, 1000},
        RideFrameCase{"RollingInsideTheRadiusMustStop", 20.0f, 0.06f, 1000, false, "Stop", 0.06f, 1000},
        RideFrameCase{"TheStoppedSpeedItselfIsRolling", 20.0f, 0.05f, 1000, false, "Stop", 0.05f, 1000},
        RideFrameCase{"BelowTheMeteredSpeedNoDistance", 70.0f, 0.04f, 1000, false, "Go to destination", 0.0, 1000},
        RideFrameCase{"HalfASecondAtTwentyIsTenMetres", 200.0f, 20.0f, 500, false, "Go to destination", 10.0, 0},
        RideFrameCase{"SevenIsSlowTraffic", 200.0f, 7.0f, 2000, false, "Go to destination", 14.0, 2000},
        RideFrameCase{"TheSlowSpeedItselfIsNot", 200.0f, 10.0f, 1000, false, "Go to destination", 10.0, 0},
        // A host may read a car backing up as a negative speed: the meter, as
        // the payment, takes its magnitude.
        RideFrameCase{"ReversingAtTwentyIsMeteredAsForwards", 200.0f, -20.0f, 500, false, "Go to destination", 10.0,
                      0},
        RideFrameCase{"ReversingSlowlyIsSlowTraffic", 200.0f, -7.0f, 2000, false, "Go to destination", 14.0, 2000}),
    [](const ::testing::TestParamInfo<RideFrameCase>& info) { return std::string(info.param.name); });

TEST_F(JobTest, BoardingClosesOnceTheTaxiIsMoreThanThirtyFromTheRideStart) {
    const PedHandle lead = startRide();
    // A companion still waiting on the pavement when the taxi leaves.
    const PedHandle companion = spawnWalker(-20.0f, 0.0f);
    findPed(world, companion)->keptByScript = true;
    mission.passengers.push_back(companion);
    mission.trip.passengerCount = 2;
    mission.destination = kDestination;
    mission.rideStart = {0.0f, 0.0f, 0.0f};
    SimVehicle& car = *findVehicle(world, taxi);
    car.drive = {};

    struct Step {
        float fromStart;
        bool closes;
    };
    for (const Step step : {Step{20.0f, false}, Step{29.9f, false}, Step{30.0f, false}, Step{30.01f, true},
                            Step{10.0f, false}, Step{45.0f, false}}) {
        beginFrame(world, kSimFrameMs);
        car.position = {0.0f, step.fromStart, 0.0f};
        car.speed = 12.0f;
        onFrame();
        const auto counts =
            std::count_if(world.commandCalls.begin(), world.commandCalls.end(),
                          [](const CommandCall& call) { return call.hash == native_hash::GetVehiclePassengerCount; });
        EXPECT_EQ(counts, step.closes ? 1 : 0) << step.fromStart << " m from the start";
        ASSERT_TRUE(mission.riding) << step.fromStart;
    }
    // Closed once: charged for the one aboard, the companion let go.
    EXPECT_EQ(listed(), std::vector<PedHandle>{lead});
    EXPECT_EQ(mission.trip.passengerCount, 1u);
    EXPECT_FALSE(findPed(world, companion)->keptByScript);
}

// The boarding closes at the latest when the ride ends: a ride that stops
// before leaving the pickup spot, or one whose distance from its start reads
// NaN or infinite all ride long (a start the host could not place), is
// charged for those aboard, not for a companion who never got in.
struct UnclosedRideCase {
    const char* name;
    Vec3 rideStart;               // as the job holds it
    std::vector<float> drivenTo;  // y of the taxi in the rolling frames
    float destinationY;
};

class UnclosedRide : public JobTest, public ::testing::WithParamInterface<UnclosedRideCase> {};

TEST_P(UnclosedRide, ArrivalChargesOnlyThoseAboard) {
    const UnclosedRideCase& c = GetParam();
    const PedHandle lead = startRide();
    const PedHandle companion = spawnWalker(-20.0f, 0.0f);  // still on the pavement
    findPed(world, companion)->keptByScript = true;
    mission.passengers.push_back(companion);
    mission.trip.passengerCount = 2;  // as the search set it
    mission.rideStart = c.rideStart;
    mission.destination = {0.0f, c.destinationY, 0.0f};
    SimVehicle& car = *findVehicle(world, taxi);
    car.drive = {};

    for (const float y : c.drivenTo) {
        beginFrame(world, kSimFrameMs);
        car.position = {0.0f, y, 0.0f};
        car.speed = 12.0f;
        onFrame();
        ASSERT_TRUE(mission.riding) << y;
        EXPECT_EQ(listed(), (std::vector<PedHandle>{lead, companion})) << "no departure seen at " << y;
    }
    beginFrame(world, kSimFrameMs);
    car.position = {0.0f, c.destinationY - 10.0f, 0.0f};
    car.speed = 0.0f;
    onFrame();

    ASSERT_EQ(world.payments.size(), 1u);
    EXPECT_EQ(mission.trip.passengerCount, 1u);
    EXPECT_EQ(mission.dayTotals.passengers, 1);
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    BoardingOpenAtArrival, UnclosedRide,
    ::testing::Values(UnclosedRideCase{"ShorterThanTheBoardingRadius", {0.0f, 0.0f, 0.0f}, {10.0f, 20.0f}, 30.0f},
                      UnclosedRideCase{"StartNaN", {kNaN, kNaN, 0.0f}, {45.0f, 200.0f, 400.0f}, 500.0f},
                      UnclosedRideCase{"StartInfinite", {kInfinity, 0.0f, 0.0f}, {45.0f, 200.0f, 400.0f}, 500.0f},
                      UnclosedRideCase{"StartMinusInfinite", {0.0f, -kInfinity, 0.0f}, {45.0f, 200.0f, 400.0f},
                                       500.0f}),
    [](const ::testing::TestParamInfo<UnclosedRideCase>& info) { return std::string(info.param.name); });

}  // namespace
