// A whole paid fare with a companion, played frame by frame on the simulated
// host the way a player drives it; who thanks at a paid end.
#include <algorithm>
#include <cmath>

#include "host/natives.h"
#include "sim/world/steering.h"
#include "taxi/fare_end.h"
#include "tests/taxi/job_fixture.h"

namespace {

class PaidFare : public JobTest {};

TEST_F(PaidFare, FromSearchToPaymentAndBackToSearching) {
    // Two pedestrians stand on the pavement just ahead of the taxi.
    spawnWalker(4.0f, 38.0f);
    spawnWalker(5.0f, 44.0f);
    mission.jobRandom.seed(1);
    const std::int64_t moneyBefore = world.money;
    startJob();

    // Search: the first attempt is due at once and finds a lead and a companion.
    frame();
    EXPECT_TRUE(shows("Looking for passengers"));
    EXPECT_TRUE(shows("[backspace] to quit"));
    ASSERT_EQ(mission.passengers.size(), 2u) << "this seed draws one companion";
    const PedHandle lead = mission.passengers[0];
    const PedHandle companion = mission.passengers[1];
    EXPECT_EQ(mission.trip.passengerCount, 2u);
    const SimBlip* marker = findBlip(world, mission.searchBlip);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->ped, lead);
    EXPECT_TRUE(marker->route);
    EXPECT_EQ(marker->colour, 3);
    EXPECT_EQ(marker->display, 4);
    EXPECT_FLOAT_EQ(marker->scale, 0.7f);
    EXPECT_TRUE(findPed(world, lead)->keptByScript);
    EXPECT_EQ(findPed(world, lead)->group, mission.passengerGroup);
    EXPECT_EQ(findGroup(world, mission.passengerGroup)->leader, lead);
    EXPECT_EQ(findPed(world, companion)->task.kind, PedTaskKind::follow);
    EXPECT_EQ(findPed(world, companion)->task.target, lead);
    EXPECT_FLOAT_EQ(findPed(world, companion)->task.followOffset, 1.5f);

    // Pickup: the taxi is already within 30 units, so the lead greets once.
    frame();
    EXPECT_TRUE(shows("Sound the horn"));
    EXPECT_TRUE(shows("2 passengers"));
    frame();
    EXPECT_EQ(spoken(lead), std::vector<std::string>{"GENERIC_HI"});

    // The horn sends both to free seats; seat 0 stays the last choice.
    world.hornPressed = true;
    frame();
    world.hornPressed = false;
    EXPECT_FALSE(shows("Sound the horn"));
    for (const PedHandle ped : {lead, companion}) {
        const SimPed& p = *findPed(world, ped);
        EXPECT_EQ(p.task.kind, PedTaskKind::enterVehicle);
        EXPECT_EQ(p.task.vehicle, taxi);
        EXPECT_NE(p.task.seat, 0) << "seat 0 is only taken when the others are gone";
    }
    EXPECT_NE(findPed(world, lead)->task.seat, findPed(world, companion)->task.seat);
    EXPECT_EQ(findBlip(world, mission.searchBlip), nullptr);
    frame();
    EXPECT_TRUE(shows("Wait..."));

    // The lead sits in: the trip starts with a named, marked destination.
    playUntil([&] { return mission.riding; });
    EXPECT_EQ(spoken(lead).back(), "BLOCKED_VEHICLE");
    const SimBlip* destination = findBlip(world, mission.destinationBlip);
    ASSERT_NE(destination, nullptr);
    EXPECT_EQ(destination->ped, 0);
    EXPECT_EQ(destination->colour, 5);
    EXPECT_TRUE(destination->route);
    EXPECT_FLOAT_EQ(destination->position.x, mission.destination.x);
    EXPECT_FALSE(mission.destinationName.view().empty());
    const auto keyText = city::placeKeyText(city::districtKeyAt(mission.destination.x, mission.destination.y));
    EXPECT_EQ(mission.destinationName.view(), keyText);

    // Standing still until the companion has climbed in too.
    brakeVehicle(world, taxi);
    for (int i = 0; i < 600 && findPed(world, companion)->vehicle != taxi; ++i) frame();
    ASSERT_EQ(findPed(world, companion)->vehicle, taxi);
    EXPECT_TRUE(mission.riding);

    // The ride: metered all the way, "Stop" inside the arrival radius.
    bool sawGo = false;
    bool sawStop = false;
    playUntil([&] {
        sawGo = sawGo || shows("Go to destination");
        sawStop = sawStop || shows("Stop");
        return !mission.riding;
    });
    EXPECT_TRUE(sawGo);
    EXPECT_TRUE(sawStop);
    EXPECT_TRUE(mission.boardingClosed);
    EXPECT_GT(mission.trip.distanceMetres, 250.0);
    EXPECT_GT(mission.trip.slowTrafficMs, 0u);

    // Arrival: paid exactly the fare plus tip, thanked, counted.
    ASSERT_EQ(world.payments.size(), 1u);
    const std::int32_t payout = mission.trip.payout();
    EXPECT_EQ(world.payments[0].amount, payout);
    EXPECT_EQ(world.money - moneyBefore, payout);
    EXPECT_EQ(payout, static_cast<std::int32_t>(std::roundf(mission.trip.total)) + mission.trip.review.tip);
    EXPECT_EQ(spoken(lead).back(), "THANKS");
    EXPECT_EQ(mission.dayTotals.fares, 1);
    EXPECT_EQ(mission.dayTotals.passengers, 2);
    EXPECT_FLOAT_EQ(mission.dayTotals.revenue, static_cast<float>(payout));
    EXPECT_EQ(mission.dayTotals.tips, mission.trip.review.tip);
    EXPECT_NEAR(mission.dayTotals.miles, mission.trip.distanceMetres / 1609.344, 1e-6);
    EXPECT_TRUE(mission.passengers.empty());
    EXPECT_EQ(findBlip(world, mission.destinationBlip), nullptr);
    EXPECT_FALSE(findPed(world, lead) && findPed(world, lead)->keptByScript) << "the job let the lead go";

    // The result screen for 15000 ms, then the search again.
    const std::uint32_t paidAt = world.clockMs;
    frame();
    EXPECT_TRUE(shows("Fare completed!"));
    EXPECT_TRUE(shows("Review"));
    EXPECT_FALSE(shows("Looking for passengers"));
    while (world.clockMs - paidAt + kSimFrameMs < 15000) {
        frame();
        ASSERT_TRUE(shows("Fare completed!")) << world.clockMs - paidAt << " ms after the payment";
    }
    frame(15000 - (world.clockMs - paidAt));
    EXPECT_TRUE(shows("Looking for passengers"));
    EXPECT_EQ(world.payments.size(), 1u);
}

// The lead gone by the arrival, after the boarding closed with it aboard:
// the fare is paid and counted all the same, and nobody says thanks.
TEST_F(PaidFare, ALeadGoneAtTheArrivalIsPaidForWithoutThanks) {
    const PedHandle lead = startRide();
    SimVehicle& car = *findVehicle(world, taxi);
    car.drive = {};
    const Vec3 destination = mission.destination;
    beginFrame(world, kSimFrameMs);  // on the way, far from the ride's start
    car.position = {destination.x + 200.0f, destination.y, destination.z};
    car.speed = 10.0f;
    onFrame();
    ASSERT_TRUE(mission.boardingClosed);

    removePed(world, lead);
    beginFrame(world, kSimFrameMs);  // standing at the destination
    car.position = destination;
    car.speed = 0.0f;
    onFrame();
    ASSERT_EQ(world.payments.size(), 1u);
    EXPECT_EQ(world.payments[0].amount, mission.trip.payout());
    EXPECT_EQ(mission.dayTotals.fares, 1);
    EXPECT_EQ(mission.dayTotals.passengers, 1);
    EXPECT_TRUE(std::none_of(world.commandCalls.begin(), world.commandCalls.end(),
                             [](const CommandCall& c) { return c.hash == native_hash::SayPedSpeech; }));
}

// The player brakes into something at the destination: the taxi stands
// still inside the radius and reads wrecked, or immobilised, in that very
// frame. The fare paid in the frame stays paid; the checks that end a ride
// on a broken taxi come after it and find no ride left to end.
TEST_F(PaidFare, ATaxiBrokenInTheArrivalFrameStaysAPaidFare) {
    for (void (*breakTaxi)(SimWorld&, VehicleHandle) : {&wreckVehicle, &immobiliseVehicle}) {
        restartInTaxi(1, 3);
        onGameStart();
        startRide();
        ASSERT_TRUE(mission.riding);
        SimVehicle& car = *findVehicle(world, taxi);
        car.drive = {};
        const Vec3 destination = mission.destination;

        beginFrame(world, kSimFrameMs);
        car.position = destination;
        car.speed = 0.0f;
        breakTaxi(world, taxi);
        onFrame();
        ASSERT_EQ(world.payments.size(), 1u);
        const Trip paid = mission.trip;
        EXPECT_EQ(paid.passengerCount, 1u);
        EXPECT_EQ(world.payments[0].amount, paid.payout());
        EXPECT_GT(paid.total, 0.0f);
        EXPECT_EQ(mission.dayTotals.fares, 1);
        EXPECT_EQ(mission.resultUntil, world.clockMs + 15000);

        frame();
        EXPECT_TRUE(shows("Fare completed!"));
        EXPECT_FALSE(shows("Fare lost :("));
        EXPECT_TRUE(shows("passengers:")) << "the meter of the paid fare, not \"0 passengers\"";
        EXPECT_EQ(mission.trip.total, paid.total);
    }
}

// A paid end with nobody listed thanks nobody, not even the ped an earlier
// fare left in the list's storage.
TEST_F(PaidFare, APaidEndWithNobodyListedThanksNobody) {
    const PedHandle earlier = spawnWalker(4.0f, 40.0f);
    startJob();
    setPassengers({earlier});
    mission.passengers.clear();
    mission.trip = Trip(1, mission.settings);
    beginFrame(world, kSimFrameMs);
    finishFare(true);
    EXPECT_EQ(world.payments.size(), 1u);
    EXPECT_EQ(mission.dayTotals.fares, 1);
    EXPECT_TRUE(spoken(earlier).empty());
}

}  // namespace
