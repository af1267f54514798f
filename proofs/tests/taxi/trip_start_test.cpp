// Drawing the destination, and the passengers' chatter on the way.
#include <array>
#include <cmath>
#include <bit>
#include <random>
#include <set>
#include <string_view>

#include "host/natives.h"
#include "sim/soak/chaos.h"
#include "taxi/chatter.h"
#include "taxi/trip_start.h"
#include "tests/taxi/job_fixture.h"

namespace {

// The passengers' chatter contexts, index 0 to 26.
constexpr std::array<std::string_view, 27> kChatterContexts = {
    "CRASH_CAR",       "CRASH_GENERIC",        "MOBILE_CHAT",        "MOBILE_OUTRO",
    "MOBILE_UH_HUHABUSE_DRIVER", "BLOCKED_GENERIC", "BLOCKED_PED",   "BLOCKED_VEHICLE",
    "BUMP",            "GAME_PLAYING_WELL",    "GAME_WON",           "GANG_WATCH_THIS_GUY",
    "GENERIC_HI",      "GENERIC_YES",          "JACKING_GENERIC_BACK", "JEERING",
    "MOVE_IN",         "ORDER_DRIVE_THROUGH",  "PLAYER_OVER_THERE",  "PLAYER_UP_THERE",
    "POOL_FLUKE_SHOT", "POOL_MISS_EASY_SHOT",  "POOL_POT_DIFFICULT_SHOT", "SAVED",
    "SHIT",            "SHOCKED",              "TWO_WAY_PHONE_CHAT",
};

// Calls startTrip directly, without starting the job by key, so SetUp fills in mission.taxi itself
// once the base fixture has run. The tests then read the drawn points back from the host's command
// log.
class TripStart : public JobTest {
public:
    void SetUp() override {
        JobTest::SetUp();
        mission.taxi = taxi;
    }
    struct Query {
        float x;
        float y;
    };
    // The command slots hold raw bits, so x and y are recovered with bit_cast rather than
    // converted. The results keep the order of the calls, which makes back() the last point drawn.
    std::vector<Query> queries(NativeHash hash) const {
        std::vector<Query> found;
        for (const CommandCall& c : world.commandCalls) {
            if (c.hash == hash) found.push_back({std::bit_cast<float>(c.slots[0]), std::bit_cast<float>(c.slots[1])});
        }
        return found;
    }
    // Begins a new frame before the trip, so the clock moves on and the log holds the queries of
    // this trip alone.
    void startFresh() {
        beginFrame(world, kSimFrameMs);
        startTrip();
    }
};

TEST_F(TripStart, TheThresholdChoosesTheSquareAroundTheTaxiOrTheCityBox) {
    const Vec3 at = findVehicle(world, taxi)->position;
    // With a threshold of 10 the points must lie within 700 m of the taxi on each axis; with 0
    // they must lie in the fixed city box. The points are random, so each setting is tried over 50
    // trips.
    for (const std::int32_t threshold : {10, 0}) {
        mission.settings.destBoxThreshold = threshold;
        for (int trip = 0; trip < 50; ++trip) {
            startFresh();
            for (const Query q : queries(native_hash::GetClosestPathNode)) {
                if (threshold == 10) {
                    EXPECT_LE(std::fabs(q.x - at.x), 700.0f);
                    EXPECT_LE(std::fabs(q.y - at.y), 700.0f);
                } else {
                    EXPECT_TRUE(q.x >= -2200.0f && q.x <= 2500.0f && q.y >= -870.0f && q.y <= 1980.0f);
                }
                EXPECT_EQ(q.x, std::floor(q.x)) << "whole numbers are drawn";
            }
        }
    }
}

TEST_F(TripStart, AcceptsAFarEnoughDestinationOnDryGround) {
    for (int trip = 0; trip < 50; ++trip) {
        startFresh();
        const auto paths = queries(native_hash::GetClosestPathNode);
        const auto grounds = queries(native_hash::GetGroundHeight);
        // Every draw asks for one path node and one ground height, so the two lists pair up index
        // by index.
        ASSERT_EQ(paths.size(), grounds.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(paths[i].x, grounds[i].x) << "the ground is probed at the drawn point";
            EXPECT_EQ(paths[i].y, grounds[i].y);
        }
        // Fewer than ten draws means the last one was accepted on its merits. A tenth draw is used
        // whether it suits or not, so nothing can be claimed about its distance or ground.
        if (paths.size() < 10) {
            const Vec3 taxiAt = findVehicle(world, taxi)->position;
            EXPECT_GE(std::hypot(mission.destination.x - taxiAt.x, mission.destination.y - taxiAt.y), 250.0f);
            // The ground is judged at the drawn point, while the distance above is measured to the
            // destination itself.
            EXPECT_GE(city::groundHeight(paths.back().x, paths.back().y), 2.0f);
        }
        EXPECT_TRUE(mission.riding);
    }
}

// The host's answers at the bounds: a node exactly 250 m from the taxi, on
// ground exactly 2 m high, is taken at the first draw; a hair short of
// either, every draw is refused and the tenth is used.
TEST_F(TripStart, ADestinationExactlyAtTheLeastDistanceAndGroundIsTaken) {
    struct Case {
        float distance;
        float ground;
        std::size_t draws;
    };
    // nextafter gives the closest float below the bound, the smallest miss there is, so a strict
    // comparison or a rounded one would show up in the number of draws.
    const float shortOf250 = std::nextafter(250.0f, 0.0f);
    const float shortOf2 = std::nextafter(2.0f, 0.0f);
    for (const Case c : {Case{250.0f, 2.0f, 1}, Case{shortOf250, 2.0f, 10}, Case{250.0f, shortOf2, 10}}) {
        // The hook overrides the two answers for every draw of the trip, so one refused draw means
        // ten refused draws. It holds a reference to the loop's c and is therefore cleared before
        // the iteration ends.
        world.commandAnswered = [&c](SimWorld&, const CommandCall& call, NativeCallContext& ctx) {
            if (call.hash == native_hash::GetDistance2D) bendReading(call.hash, c.distance, ctx);
            if (call.hash == native_hash::GetGroundHeight) bendReading(call.hash, c.ground, ctx);
        };
        startFresh();
        world.commandAnswered = nullptr;
        EXPECT_EQ(queries(native_hash::GetClosestPathNode).size(), c.draws) << c.distance << " m, ground " << c.ground;
        EXPECT_TRUE(mission.riding);
    }
}

TEST_F(TripStart, AfterTenUnsuitableDrawsTheTenthIsUsed) {
    // No point in the city is 100 km from the taxi, so the distance test refuses every draw.
    mission.settings.minTripDistance = 100000;
    startFresh();
    const auto paths = queries(native_hash::GetClosestPathNode);
    ASSERT_EQ(paths.size(), 10u);
    // The destination is the path node nearest the drawn point, not the point itself, so the
    // expected place is worked out from the tenth query.
    const Vec3 tenth = city::closestPathNode(paths.back().x, paths.back().y);
    EXPECT_FLOAT_EQ(mission.destination.x, tenth.x);
    EXPECT_FLOAT_EQ(mission.destination.y, tenth.y);
    EXPECT_NE(findBlip(world, mission.destinationBlip), nullptr);
}

TEST_F(TripStart, ReplacesTheOldMarkerAndTheReviewButKeepsTheFare) {
    mission.trip = Trip(3, mission.settings);
    mission.trip.distanceMetres = 12.0;
    startFresh();
    // Saved before the second start replaces it, to show that the old marker is gone from the host
    // and not merely forgotten.
    const BlipHandle first = mission.destinationBlip;
    startFresh();
    EXPECT_EQ(findBlip(world, first), nullptr);
    EXPECT_EQ(world.blips.size(), 1u);
    EXPECT_EQ(mission.trip.passengerCount, 3u);
    EXPECT_EQ(mission.trip.distanceMetres, 12.0);
    // The review belongs to the trip object that is kept, but its vehicle, start time, health and
    // destination are taken anew at each start.
    EXPECT_EQ(mission.trip.review.vehicle, taxi);
    EXPECT_EQ(mission.trip.review.startTimeMs, world.clockMs);
    EXPECT_EQ(mission.trip.review.healthAtStart, 1000);
    EXPECT_FLOAT_EQ(mission.trip.review.destination.x, mission.destination.x);
    EXPECT_EQ(mission.lastMeterTime, world.clockMs);
}

TEST_F(TripStart, WithoutALeadNoOpeningLineAndTheChatterTimeStays) {
    // 777 is an arbitrary mark: any write to the time would replace it.
    mission.nextChatterTime = 777;
    startFresh();
    EXPECT_TRUE(world.speech.empty());
    EXPECT_EQ(mission.nextChatterTime, 777u);

    // The second way to have no lead: the list is not empty, but its one handle names a ped the
    // host has removed.
    const PedHandle gone = spawnWalker(5.0f, 25.0f);
    removePed(world, gone);
    setPassengers({gone});
    startFresh();
    EXPECT_TRUE(world.speech.empty());
    EXPECT_EQ(mission.nextChatterTime, 777u);
}

TEST_F(TripStart, ChatterComesFromThePassengersEveryFourToTwelveSeconds) {
    const PedHandle only = spawnWalker(5.0f, 25.0f);
    setPassengers({only});
    startFresh();
    ASSERT_EQ(world.speech.size(), 1u);
    // The opening line and the 5 seconds after it are fixed; the random choice begins with the
    // lines that follow.
    EXPECT_EQ(world.speech[0].context, "BLOCKED_VEHICLE");
    EXPECT_EQ(mission.nextChatterTime, world.clockMs + 5000);

    std::set<std::string> contexts;
    for (int line = 0; line < 200; ++line) {
        // Setting the clock to the due time itself checks that a line comes at that millisecond
        // and not one later.
        world.clockMs = mission.nextChatterTime;  // due exactly now
        const std::size_t before = world.speech.size();
        passengerChatter();
        ASSERT_EQ(world.speech.size(), before + 1);
        EXPECT_EQ(world.speech.back().ped, only);
        contexts.insert(world.speech.back().context);
        const std::uint32_t gap = mission.nextChatterTime - world.clockMs;
        EXPECT_TRUE(gap % 1000 == 0 && gap >= 4000 && gap <= 12000) << gap;
        // A second call at the same clock must stay silent, because the first has already moved
        // the due time at least 4 seconds on.
        passengerChatter();
        EXPECT_EQ(world.speech.size(), before + 1) << "nothing before the next line is due";
    }
    EXPECT_FALSE(contexts.contains("THANKS"));
    for (const std::string& c : contexts) {
        EXPECT_NE(std::find(kChatterContexts.begin(), kChatterContexts.end(), c), kChatterContexts.end()) << c;
    }
}

// Each line draws the speaker, then the context's index in the table, then
// the seconds to the next line, all from the job's engine: the same draws
// from an engine seeded alike tell which line comes, in the table's order.
TEST_F(TripStart, ChatterDrawsSpeakerContextAndGapInTurn) {
    const std::vector<PedHandle> riders = {spawnWalker(5.0f, 25.0f), spawnWalker(6.0f, 25.0f),
                                           spawnWalker(7.0f, 25.0f)};
    setPassengers(riders);
    startFresh();
    constexpr std::uint32_t kSeed = 3;
    // Seeding comes after startFresh, so the mirror has to repeat the chatter's draws alone and
    // nothing drawn while the trip was being set up.
    mission.jobRandom.seed(kSeed);
    std::mt19937 mirror(kSeed);
    // How the distribution maps engine output to a range is left to the standard library, so the
    // mirror uses the same distribution type instead of fixed expected numbers.
    const auto draw = [&mirror](std::int32_t low, std::int32_t high) {
        return std::uniform_int_distribution<std::int32_t>(low, high)(mirror);
    };

    std::set<std::int32_t> drawn;
    for (int line = 0; line < 300; ++line) {
        world.clockMs = mission.nextChatterTime;
        passengerChatter();
        // The order of these three draws has to match the job's. Swapping two, or adding one,
        // would put the engines out of step for every later line.
        const std::int32_t speaker = draw(0, 2);
        const std::int32_t context = draw(0, 26);
        const std::int32_t gapSeconds = draw(4, 12);
        ASSERT_EQ(world.speech.back().ped, riders[static_cast<std::size_t>(speaker)]) << "line " << line;
        ASSERT_EQ(world.speech.back().context, kChatterContexts[static_cast<std::size_t>(context)]) << "line " << line;
        ASSERT_EQ(mission.nextChatterTime - world.clockMs, static_cast<std::uint32_t>(gapSeconds) * 1000)
            << "line " << line;
        drawn.insert(context);
    }
    // 300 lines over 27 contexts give about 11 each, and the fixed seed makes the outcome the same
    // on every run.
    EXPECT_EQ(drawn.size(), kChatterContexts.size()) << "every entry of the table came up";
}

}  // namespace
