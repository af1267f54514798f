// The job's fixed capacities against a host that reports more than any real
// vehicle or place has: at most 16 passenger seats are asked about, a fare
// takes at most 16 passengers (its list takes nobody more), a destination
// name keeps 63 characters.
#include <limits>
#include <string>

#include "host/natives.h"
#include "sim/commands/command_slots.h"
#include "taxi/passenger_list.h"
#include "tests/taxi/job_fixture.h"

namespace {

namespace nh = native_hash;

struct SeatCountCase {
    const char* name;
    std::int32_t answered;  // the taxi's passenger seat count as the host gives it
    int seatsAsked;         // seats the job then asks about, searching and boarding
};

// Runs one seat count answer per parameter on the job fixture, and measures the job by the
// questions it puts to the host rather than by its own state.
class SeatCount : public JobTest, public ::testing::WithParamInterface<SeatCountCase> {
public:
    // Counts the seat-free questions in the host's command record. The test expects the same
    // figure after the search and after boarding, not double, so it relies on the record not
    // carrying the search's calls over to the boarding frame.
    int seatQuestions() const {
        return static_cast<int>(std::count_if(world.commandCalls.begin(), world.commandCalls.end(),
                                              [](const CommandCall& c) { return c.hash == nh::IsVehicleSeatFree; }));
    }
};

TEST_P(SeatCount, IsTakenAtMostAsSixteenAndNeverBelowNone) {
    const SeatCountCase& c = GetParam();
    const std::int32_t answered = c.answered;
    // Overwrites the count the host has just written to the command's output argument. `answered`
    // is captured by value, so the hook keeps its own copy for every later frame.
    world.commandAnswered = [answered](SimWorld&, const CommandCall& call, NativeCallContext& ctx) {
        if (call.hash == nh::GetVehiclePassengerSeatCount) writeOutput<std::int32_t>(ctx, 1, answered);
    };
    spawnWalker(4.0f, 40.0f);
    startJob();
    frame();
    ASSERT_FALSE(mission.passengers.empty());
    EXPECT_EQ(seatQuestions(), c.seatsAsked) << "counting free seats for companions";
    frame();
    world.hornPressed = true;
    frame();
    world.hornPressed = false;
    EXPECT_EQ(seatQuestions(), c.seatsAsked) << "boarding";
    world.commandAnswered = nullptr;
}

// The cases sit on both sides of each bound: 3 and 16 pass unchanged, 1000 and the largest int are
// cut to 16, and negative counts ask about no seat at all. The names become test name suffixes, so
// they must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Answers, SeatCount,
    ::testing::Values(SeatCountCase{"Three", 3, 3}, SeatCountCase{"Sixteen", 16, 16},
                      SeatCountCase{"AThousand", 1000, 16},
                      SeatCountCase{"Largest", std::numeric_limits<std::int32_t>::max(), 16},
                      SeatCountCase{"MinusOne", -1, 0},
                      SeatCountCase{"Smallest", std::numeric_limits<std::int32_t>::min(), 0}),
    [](const ::testing::TestParamInfo<SeatCountCase>& info) { return std::string(info.param.name); });

// Each seed gets forty walkers in four columns and ten rows, x from 4 to 7 and y from 36 to 45, so
// there are more candidates than a fare can take.
TEST_F(JobTest, AFareTakesAtMostSixteenPassengersHoweverManySeatsTheTaxiHas) {
    std::size_t most = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        restartInTaxi(seed, 1000);
        onGameStart();
        for (int i = 0; i < 40; ++i) spawnWalker(4.0f + static_cast<float>(i % 4), 36.0f + static_cast<float>(i / 4));
        startJob();
        frame();
        ASSERT_FALSE(mission.passengers.empty()) << "seed " << seed;
        EXPECT_LE(mission.passengers.size(), 16u) << "seed " << seed;
        EXPECT_EQ(mission.trip.passengerCount, mission.passengers.size()) << "seed " << seed;
        most = std::max(most, mission.passengers.size());
    }
    // Keeps the bound above from passing on small groups alone: at least one of the sixty seeds
    // has to fill the list.
    EXPECT_EQ(most, 16u) << "a lead and fifteen companions";
}

TEST(PassengerList, AFullListTakesNobodyMore) {
    PassengerList list;
    for (PedHandle ped = 1; ped <= kMostPassengerSeats; ++ped) list.push_back(ped);
    ASSERT_TRUE(list.full());
    // One past the capacity: the push must leave the size and the last entry as they were, without
    // replacing anybody.
    list.push_back(kMostPassengerSeats + 1);
    EXPECT_EQ(list.size(), static_cast<std::size_t>(kMostPassengerSeats));
    EXPECT_FALSE(list.contains(kMostPassengerSeats + 1));
    EXPECT_EQ(list[list.size() - 1], kMostPassengerSeats);
}

TEST_F(JobTest, ADestinationNameKeepsItsFirstSixtyThreeCharacters) {
    // Static, so that the captureless hook can use it and the pointer it hands to the host stays
    // valid after the hook returns.
    static const std::string kLongName(100, 'N');
    world.commandAnswered = [](SimWorld&, const CommandCall& call, NativeCallContext& ctx) {
        if (call.hash == nh::GetKeyText) returnText(ctx, kLongName.c_str());
    };
    startRide();
    // With the hook gone before the next frame, the header has to come from the name kept at the
    // ride's start.
    world.commandAnswered = nullptr;
    EXPECT_EQ(mission.destinationName.view(), kLongName.substr(0, 63));
    frame();
    EXPECT_TRUE(shows(kLongName.substr(0, 63))) << "the meter's header";
}

}  // namespace
