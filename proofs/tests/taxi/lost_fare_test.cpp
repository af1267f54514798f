// Fares lost on the way: nothing is paid, the passengers are let go and the
// result screen says so for 15 seconds.
#include "sim/world/steering.h"
#include "tests/taxi/job_fixture.h"

namespace {

// Takes a ride that startRide has already brought under way, breaks one thing in the simulated
// world, and checks how the job closes the fare. Each table row supplies the mishap as a function,
// so one test body serves them all. The first frame after a mishap lets the job notice it and
// change its state; the frame after that is the one whose drawn texts are checked. The remaining
// tests set the scene by hand: a passenger out of the seat, a group not yet aboard, and a wreck
// with the player on foot.
struct LostCase {
    const char* name;
    void (*happen)(SimWorld& world, PedHandle passenger, VehicleHandle taxi);
};

// The lambdas capture nothing, which lets them convert to the plain function pointer in the row;
// whatever they act on must come through the three arguments.
const LostCase kLostCases[] = {
    {"passenger dies", [](SimWorld& w, PedHandle p, VehicleHandle) { killPed(w, p); }},
    {"passenger turns hostile", [](SimWorld& w, PedHandle p, VehicleHandle) { makeHostile(w, p); }},
    {"passenger vanishes", [](SimWorld& w, PedHandle p, VehicleHandle) { removePed(w, p); }},
    {"taxi wrecked", [](SimWorld& w, PedHandle, VehicleHandle t) { wreckVehicle(w, t); }},
    {"taxi immobilised", [](SimWorld& w, PedHandle, VehicleHandle t) { immobiliseVehicle(w, t); }},
};

class LostFare : public JobTest, public ::testing::WithParamInterface<LostCase> {
public:
    // The values of the review panel's ten lines, each drawn after its label.
    std::vector<std::string> reviewValues() const {
        const std::vector<DrawnText>& texts = world.drawnTexts;
        const auto title =
            std::find_if(texts.begin(), texts.end(), [](const DrawnText& t) { return t.text == "Review"; });
        std::vector<std::string> values;
        // Skips the title and the first label. With the title at index 7, the first label is at 8
        // and the values are at 9, 11 and so on up to 27. Without a title the start lies past the
        // end, so the result is empty and the comparison with ten zeros fails.
        const auto first = static_cast<std::size_t>(title - texts.begin()) + 2;
        for (std::size_t i = first; i < texts.size() && values.size() < 10; i += 2) values.push_back(texts[i].text);
        return values;
    }
};

TEST_P(LostFare, EndsUnpaidWithTheLostResultScreen) {
    const PedHandle passenger = startRide();
    ASSERT_TRUE(mission.riding);
    for (int i = 0; i < 60; ++i) {  // a couple of seconds on the way
        driveAlongStreets(world, taxi, mission.destination, 12.0f);
        frame();
    }
    // The mishap has to strike a ride still under way; had it ended during the drive, the checks
    // below would prove nothing about the cause.
    ASSERT_TRUE(mission.riding);
    GetParam().happen(world, passenger, taxi);
    frame();

    EXPECT_FALSE(mission.riding);
    EXPECT_TRUE(mission.passengers.empty());
    EXPECT_TRUE(world.payments.empty());
    EXPECT_EQ(world.money, 0);
    EXPECT_EQ(mission.dayTotals.fares, 0);
    EXPECT_EQ(mission.trip.passengerCount, 0u);
    EXPECT_EQ(mission.trip.total, 0.0f);
    EXPECT_EQ(findBlip(world, mission.destinationBlip), nullptr);
    // A passenger who vanished is no longer in the world, so there is nobody whose release could
    // be checked.
    if (const SimPed* ped = findPed(world, passenger)) {
        EXPECT_FALSE(ped->keptByScript) << "released";
    }
    // The clock has not moved since the frame that lost the fare, so the deadline must be exactly
    // 15 seconds from now.
    EXPECT_EQ(mission.resultUntil, world.clockMs + 15000);

    frame();
    EXPECT_TRUE(shows("Fare lost :("));
    EXPECT_TRUE(shows("0 passengers"));
    EXPECT_FALSE(shows("Fare completed!"));
    const DrawnText* heading = line("Fare lost :(");
    EXPECT_TRUE(heading->colourSet);
    EXPECT_EQ(heading->colour.r, 255);
    EXPECT_EQ(heading->colour.g, 102);
    EXPECT_EQ(heading->colour.b, 102);
    // The ride was never reviewed: the panel shows the review as the trip
    // start made it, nothing scored.
    EXPECT_EQ(reviewValues(), std::vector<std::string>(10, "0"));
}

INSTANTIATE_TEST_SUITE_P(Causes, LostFare, ::testing::ValuesIn(kLostCases),
                         [](const ::testing::TestParamInfo<LostCase>& info) {
                             // GoogleTest allows no spaces in a parameter name, so "taxi wrecked"
                             // becomes "taxi_wrecked".
                             std::string name = info.param.name;
                             for (char& c : name) c = c == ' ' ? '_' : c;
                             return name;
                         });

TEST_F(JobTest, ARideWhosePassengerGotOutBeforeTheBoardingClosedIsLost) {
    const PedHandle passenger = startRide();
    unseatPed(world, passenger);
    // The job does not end the ride at once, so the taxi drives on until it does; the bound keeps
    // a ride that never ends from hanging the test.
    for (int i = 0; i < 3000 && mission.riding; ++i) {
        driveAlongStreets(world, taxi, mission.destination, 12.0f);
        frame();
    }
    EXPECT_FALSE(mission.riding);
    EXPECT_TRUE(world.payments.empty());
    EXPECT_FALSE(findPed(world, passenger)->keptByScript) << "released";
    frame();
    EXPECT_TRUE(shows("Fare lost :("));
}

// The same when the ride ends before the taxi has left the pickup spot: the
// boarding closes at the arrival and finds nobody aboard to charge.
TEST_F(JobTest, AShortRideWhosePassengerGotOutIsLostNotPaid) {
    const PedHandle passenger = startRide();
    unseatPed(world, passenger);
    const Vec3 at = findVehicle(world, taxi)->position;
    mission.destination = {at.x, at.y + 20.0f, at.z};  // the taxi stands within the arrival radius
    frame();
    EXPECT_FALSE(mission.riding);
    EXPECT_TRUE(world.payments.empty());
    EXPECT_EQ(mission.dayTotals.fares, 0);
    frame();
    EXPECT_TRUE(shows("Fare lost :("));
}

TEST_F(JobTest, ThreePassengersOneDiesAllAreReleased) {
    spawnWalker(4.0f, 38.0f);
    spawnWalker(5.0f, 44.0f);
    spawnWalker(3.0f, 47.0f);
    // Must come before the job starts looking for passengers, since that search draws the size of
    // the group.
    mission.jobRandom.seed(1);  // draws two companions
    startJob();
    frame();
    // Stops the test here if the group is smaller, as the second member is picked by index below.
    ASSERT_EQ(mission.passengers.size(), 3u);
    const std::vector<PedHandle> group = listed();
    killPed(world, group[1]);
    frame();
    EXPECT_TRUE(mission.passengers.empty());
    for (const PedHandle ped : group) {
        if (const SimPed* p = findPed(world, ped)) {
            EXPECT_FALSE(p->keptByScript) << ped;
        }
    }
    frame();
    EXPECT_TRUE(shows("Fare lost :("));
}

TEST_F(JobTest, AWreckedTaxiBesideThePlayerOnFootEndsTheEmptyFareEveryFrame) {
    startJob();
    playerLeaveVehicle(world);
    wreckVehicle(world, taxi);
    frame();
    const std::uint32_t firstUntil = mission.resultUntil;
    EXPECT_EQ(firstUntil, world.clockMs + 15000);
    EXPECT_TRUE(shows("Get back on the car"));
    frame();
    // The deadline moves along with the clock: each frame that finds the wreck sets it to 15
    // seconds ahead again.
    EXPECT_EQ(mission.resultUntil, world.clockMs + 15000);
    EXPECT_GT(mission.resultUntil, firstUntil);
    EXPECT_TRUE(world.payments.empty());
}

}  // namespace
