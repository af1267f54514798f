// The pickup: distance bands, the greeting, the horn and the seats, and
// closing the boarding once the taxi drives off.
#include "host/natives.h"
#include "taxi/pickup.h"
#include "tests/taxi/job_fixture.h"

namespace {

class Pickup : public JobTest {
public:
    // Waiting passengers placed by hand on the pavement east of the taxi,
    // `distance` units away in the x-y plane.
    std::vector<PedHandle> waitAt(float distance, int count = 1) {
        startJob();
        std::vector<PedHandle> peds;
        const Vec3 at = findVehicle(world, taxi)->position;
        for (int i = 0; i < count; ++i) {
            const PedHandle ped = spawnPed(world, {at.x + distance, at.y, at.z + 7.0f}, kWalkerModel);
            findPed(world, ped)->keptByScript = true;
            peds.push_back(ped);
        }
        setPassengers(peds);
        mission.trip = Trip(static_cast<std::uint32_t>(count), mission.settings);
        return peds;
    }
    bool asked(NativeHash hash) const {
        return std::any_of(world.commandCalls.begin(), world.commandCalls.end(),
                           [hash](const CommandCall& c) { return c.hash == hash; });
    }
    bool askedAbout(NativeHash hash, PedHandle ped) const {
        return std::any_of(world.commandCalls.begin(), world.commandCalls.end(), [hash, ped](const CommandCall& c) {
            return c.hash == hash && c.slots[0] == static_cast<std::uint32_t>(ped);
        });
    }
    std::int32_t orderedSeat(PedHandle ped) {
        const SimPed& p = *findPed(world, ped);
        return p.task.kind == PedTaskKind::enterVehicle ? p.task.seat : -99;
    }
    void honk() {
        world.hornPressed = true;
        frame(0);
        world.hornPressed = false;
    }
};

TEST_F(Pickup, DistanceBands) {
    struct Case {
        float distance;
        const char* hint;  // nullptr: given up
    };
    for (const Case c : {Case{90.0f, "Pick up the passenger"}, Case{90.5f, nullptr}, Case{30.0f, "Pick up the passenger"},
                         Case{29.9f, "Sound the horn"}}) {
        mission = MissionState{};
        onGameStart();
        const PedHandle ped = waitAt(c.distance).front();
        frame(0);
        if (c.hint) {
            EXPECT_TRUE(shows(c.hint)) << c.distance;
            EXPECT_EQ(mission.passengers.size(), 1u) << c.distance;
        } else {
            EXPECT_TRUE(mission.passengers.empty()) << c.distance;
            EXPECT_FALSE(findPed(world, ped)->keptByScript);
            EXPECT_EQ(world.drawnTexts.size(), 1u) << "only the title in that frame";
        }
    }
}

TEST_F(Pickup, WithNobodyWaitingTheFrameAndTheBoardingDoNothing) {
    startJob();
    for (void (*step)() : {&pickupFrame, &boardPassengers}) {
        beginFrame(world, 0);
        step();
        EXPECT_TRUE(world.commandCalls.empty());
        EXPECT_TRUE(world.drawnTexts.empty());
    }
}

// The lead gone or dead: everybody waiting is let go, and nothing but the
// title is drawn in that frame.
TEST_F(Pickup, ALeadWhoVanishedOrDiedGivesUpTheWaitingPassengers) {
    for (void (*lose)(SimWorld&, PedHandle) : {&removePed, &killPed}) {
        restartInTaxi(1, 3);
        onGameStart();
        const std::vector<PedHandle> peds = waitAt(20.0f, 2);
        lose(world, peds[0]);
        frame(0);
        EXPECT_TRUE(mission.passengers.empty());
        EXPECT_FALSE(findPed(world, peds[1])->keptByScript) << "the companion is let go too";
        EXPECT_EQ(world.drawnTexts.size(), 1u);
    }
}

TEST_F(Pickup, GreetsOncePerApproach) {
    const PedHandle ped = waitAt(20.0f).front();
    frame(0);
    frame(0);
    EXPECT_EQ(spoken(ped), std::vector<std::string>{"GENERIC_HI"});
    EXPECT_EQ(findPed(world, ped)->lookingAt, world.playerPed);
    findPed(world, ped)->position.x += 20.0f;  // walks off into the far band
    frame(0);
    EXPECT_FALSE(mission.greeted);
    findPed(world, ped)->position.x -= 20.0f;
    frame(0);
    EXPECT_EQ(spoken(ped).size(), 2u) << "greeted again after coming back";
}

TEST_F(Pickup, HoldingTheHornBoardsOnceThenWaits) {
    const PedHandle ped = waitAt(20.0f).front();
    frame(0);
    world.hornPressed = true;
    frame(0);
    ASSERT_EQ(findPed(world, ped)->task.kind, PedTaskKind::enterVehicle);
    const std::uint32_t boardedAt = world.clockMs;
    EXPECT_EQ(mission.pickupWaitUntil, boardedAt + 10000);
    findPed(world, ped)->task = {};  // the order would be given again if the horn were read
    for (std::uint32_t t = 1000; t < 10000; t += 1000) {
        frame(1000);
        EXPECT_TRUE(shows("Wait...")) << t;
        EXPECT_FALSE(asked(native_hash::IsPlayerHornPressed)) << t;
        EXPECT_EQ(findPed(world, ped)->task.kind, PedTaskKind::none) << t;
    }
    frame(1000);
    EXPECT_FALSE(shows("Wait..."));
    EXPECT_EQ(findPed(world, ped)->task.kind, PedTaskKind::enterVehicle) << "the held horn boards again";
}

TEST_F(Pickup, ATaxiWithoutPassengerSeatsOnlyStartsTheWait) {
    findVehicle(world, taxi)->passengerSeats.clear();
    const PedHandle ped = waitAt(20.0f).front();
    mission.searchBlip = 0;
    AddBlipForPed(ped, &mission.searchBlip);
    frame(0);
    honk();
    EXPECT_EQ(findPed(world, ped)->task.kind, PedTaskKind::none);
    EXPECT_NE(findBlip(world, mission.searchBlip), nullptr) << "the marker stays";
    frame(0);
    EXPECT_TRUE(shows("Wait..."));
}

TEST_F(Pickup, SeatZeroIsTheLastChoice) {
    int seatOne = 0;
    for (int round = 0; round < 60; ++round) {
        mission = MissionState{};
        onGameStart();
        const PedHandle ped = waitAt(20.0f).front();
        honk();
        const std::int32_t seat = orderedSeat(ped);
        ASSERT_TRUE(seat == 1 || seat == 2) << seat;
        seatOne += seat == 1;
        findPed(world, ped)->task = {};
    }
    EXPECT_GT(seatOne, 10);
    EXPECT_LT(seatOne, 50);

    mission = MissionState{};
    onGameStart();
    const std::vector<PedHandle> three = waitAt(20.0f, 3);
    honk();
    EXPECT_EQ(orderedSeat(three[0]) + orderedSeat(three[1]), 3) << "seats 1 and 2 first";
    EXPECT_EQ(orderedSeat(three[2]), 0);
}

TEST_F(Pickup, APassengerAlreadyInsideUsesUpASeatWithoutAnOrder) {
    const std::vector<PedHandle> peds = waitAt(20.0f, 3);
    ASSERT_TRUE(seatPed(world, peds[0], taxi, 1));
    honk();
    EXPECT_EQ(findPed(world, peds[0])->task.kind, PedTaskKind::none);
    // Seat 1 is taken, so the seated lead uses up seat 2's entry, the next
    // passenger gets seat 0 and the third none.
    EXPECT_EQ(orderedSeat(peds[1]), 0);
    EXPECT_EQ(orderedSeat(peds[2]), -99);
}

// A companion gone or dead when the boarding is ordered takes a seat
// without an order, and that seat is not handed to the next one: with seats
// 0, 1 and 2 free, the lead and the lost companion use up seats 1 and 2, the
// third gets seat 0. (In a pickup frame the abort checks then lose the fare.)
TEST_F(Pickup, ACompanionWhoVanishedOrDiedUsesUpASeatWithoutAnOrder) {
    for (void (*lose)(SimWorld&, PedHandle) : {&removePed, &killPed}) {
        restartInTaxi(1, 3);
        onGameStart();
        const std::vector<PedHandle> peds = waitAt(20.0f, 3);
        lose(world, peds[1]);
        beginFrame(world, 0);
        boardPassengers();
        const std::int32_t leadSeat = orderedSeat(peds[0]);
        EXPECT_TRUE(leadSeat == 1 || leadSeat == 2) << leadSeat;
        EXPECT_EQ(orderedSeat(peds[2]), 0);
        EXPECT_FALSE(askedAbout(native_hash::TaskEnterVehicleAsPassenger, peds[1]));
    }
}

TEST_F(Pickup, TheTripStartsWhenTheLeadSitsInWhileACompanionStillWalks) {
    const std::vector<PedHandle> peds = waitAt(20.0f, 2);
    ASSERT_TRUE(seatPed(world, peds[0], taxi, 1));
    frame(0);
    EXPECT_TRUE(mission.riding);
    EXPECT_EQ(mission.trip.passengerCount, 2u);
}

// More passengers listed than free seats: strangers in the back, or fewer
// seats than passengers. The horn seats whom it can and leaves the marker on
// the lead up; once the lead sits in and the trip starts, the only marker
// left is the destination's, with the route.
TEST_F(Pickup, ThePassengersMarkerIsGoneWhenTheTripStartsWhateverTheSeats) {
    struct Case {
        const char* name;
        std::int32_t seats;
        std::vector<std::int32_t> strangersIn;  // seats taken before the horn
        int passengers;
        bool markerGoesAtTheHorn;  // every passenger was given a seat
    };
    const Case cases[] = {
        {"a seat each", 3, {}, 2, true},
        {"strangers in the back", 3, {1, 2}, 2, false},
        {"one seat for three", 1, {}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartInTaxi(1, c.seats);
        onGameStart();
        for (const std::int32_t seat : c.strangersIn) {
            const PedHandle stranger = spawnWalker(8.0f, 20.0f);
            findPed(world, stranger)->keptByScript = true;  // another script's: it stays seated
            ASSERT_TRUE(seatPed(world, stranger, taxi, seat));
        }
        const std::vector<PedHandle> peds = waitAt(20.0f, c.passengers);
        AddBlipForPed(peds[0], &mission.searchBlip);
        honk();
        EXPECT_EQ(findBlip(world, mission.searchBlip) == nullptr, c.markerGoesAtTheHorn);

        const std::int32_t seat = orderedSeat(peds[0]);
        ASSERT_NE(seat, -99) << "the lead has a seat";
        ASSERT_TRUE(seatPed(world, peds[0], taxi, seat));
        frame(0);
        ASSERT_TRUE(mission.riding);
        EXPECT_EQ(findBlip(world, mission.searchBlip), nullptr);
        EXPECT_EQ(blipCount(), 1u) << "the destination's marker alone";
        ASSERT_NE(findBlip(world, mission.destinationBlip), nullptr);
        EXPECT_TRUE(findBlip(world, mission.destinationBlip)->route);
    }
}

TEST_F(Pickup, ClosingTheBoardingChargesWhoIsAboardAndLetsTheRestGo) {
    const std::vector<PedHandle> peds = waitAt(20.0f, 3);
    ASSERT_TRUE(seatPed(world, peds[0], taxi, 1));
    ASSERT_TRUE(seatPed(world, peds[2], taxi, 2));
    mission.passengers.push_back(peds[1]);  // listed twice
    beginFrame(world, 0);
    closeBoarding();
    EXPECT_EQ(mission.trip.passengerCount, 2u);
    EXPECT_EQ(listed(), (std::vector<PedHandle>{peds[0], peds[2]}));
    EXPECT_FALSE(findPed(world, peds[1])->keptByScript);
    EXPECT_TRUE(findPed(world, peds[0])->keptByScript);

    beginFrame(world, 0);
    closeBoarding();
    EXPECT_EQ(mission.passengers.size(), 2u) << "all aboard: nobody let go";
    EXPECT_EQ(mission.trip.passengerCount, 2u);
}

// Left behind and gone or dead: let go without the orders that only a living
// ped can take.
TEST_F(Pickup, ClosingTheBoardingReleasesAVanishedOrDeadPassengerWithoutOrders) {
    const std::vector<PedHandle> peds = waitAt(20.0f, 3);
    ASSERT_TRUE(seatPed(world, peds[0], taxi, 1));
    removePed(world, peds[1]);
    killPed(world, peds[2]);
    beginFrame(world, 0);
    closeBoarding();
    EXPECT_EQ(listed(), std::vector<PedHandle>{peds[0]});
    EXPECT_EQ(mission.trip.passengerCount, 1u);
    EXPECT_FALSE(findPed(world, peds[2])->keptByScript) << "released";
    for (const PedHandle ped : {peds[1], peds[2]}) {
        EXPECT_FALSE(askedAbout(native_hash::ClearPedOrders, ped)) << ped;
        EXPECT_FALSE(askedAbout(native_hash::ClearPedState, ped)) << ped;
    }
}

}  // namespace
