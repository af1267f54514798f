// Looking for passengers: attempt timing, the pedestrian draws, the height
// tests and the companions.
#include <cmath>
#include <limits>

#include "host/natives.h"
#include "sim/commands/command_slots.h"
#include "taxi/search.h"
#include "tests/taxi/job_fixture.h"

namespace {

// Tests the search from its timer to the finished passenger list. An attempt that is due draws
// pedestrians near a path node ahead, tests the height of the one it takes, lists it as the lead
// and may then add companions from around it. Most tests run whole job frames, while others open a
// frame with beginFrame and call pickPedNear or addCompanions themselves. Both kinds count host
// calls through callsOf, which sees the calls of the latest frame because the record starts afresh
// with each one. Hooks in commandAnswered replace single host answers and have to be removed once
// they are no longer wanted.
class Search : public JobTest {
public:
    // The path node the search aims at from the taxi's starting spot.
    Vec3 searchNode() const { return city::closestPathNode(0.0f, 70.0f); }

    int callsOf(NativeHash hash) const {
        return static_cast<int>(std::count_if(world.commandCalls.begin(), world.commandCalls.end(),
                                              [hash](const CommandCall& c) { return c.hash == hash; }));
    }
};

TEST_F(Search, AttemptsComeAtRandomWaitsBetweenThreeMillisecondsAndTenSeconds) {
    startJob();
    std::uint32_t shortest = UINT32_MAX;
    std::uint32_t longest = 0;
    for (int attempt = 0; attempt < 400; ++attempt) {
        // An arbitrary non-zero value, planted so that the attempt can be seen to clear it.
        mission.pickupWaitUntil = 12345;
        frame(1);
        mission.nextSearchTime = world.clockMs;  // due now
        // A frame of 0 ms leaves the clock where it is, so the difference below is exactly the
        // wait that was drawn.
        frame(0);
        const std::uint32_t wait = mission.nextSearchTime - world.clockMs;
        shortest = std::min(shortest, wait);
        longest = std::max(longest, wait);
        EXPECT_EQ(mission.pickupWaitUntil, 0u) << "every attempt clears the pickup wait";
        EXPECT_TRUE(mission.passengers.empty());
    }
    EXPECT_GE(shortest, 3u);
    EXPECT_LE(longest, 10000u);
    // Over 400 attempts the extremes should come close to both limits. These two checks catch a
    // range that is cut short, which the two above would let pass.
    EXPECT_LT(shortest, 200u);
    EXPECT_GT(longest, 9800u);
}

TEST_F(Search, NoAttemptBeforeTheNextSearchTime) {
    startJob();
    frame();
    const std::uint32_t due = mission.nextSearchTime;
    // The 50 ms frame below has to end well before the next attempt, or the test would prove
    // nothing.
    ASSERT_GT(due - world.clockMs, 100u) << "this seed waits a while";
    // This walker would be found if a search ran too early.
    spawnWalker(4.0f, 40.0f);
    frame(50);
    EXPECT_TRUE(mission.passengers.empty());
    EXPECT_EQ(mission.nextSearchTime, due);
    EXPECT_EQ(callsOf(native_hash::FindRandomPedNear), 0);
}

TEST_F(Search, HeightAgainstThePathNodeAcceptsFiveAndRejectsMore) {
    // The pairs lie on and just past the limit of 5.0, above and below the node. All four are
    // beyond 4.0, so four draws are refused and the fifth goes on to the second height test, which
    // accepts 5.0 and -5.0 and refuses 5.01 and -5.5.
    for (const float above : {5.0f, -5.0f, 5.01f, -5.5f}) {
        mission = MissionState{};
        onGameStart();
        // The world is not rebuilt between the heights, so the pedestrian of the round before has
        // to go. Erasing returns the next iterator, which keeps the loop valid.
        for (auto it = world.peds.begin(); it != world.peds.end();) {
            it = it->first == world.playerPed ? std::next(it) : world.peds.erase(it);
        }
        findVehicle(world, taxi)->passengerSeats.assign(1, 0);  // room for no companions
        const Vec3 node = searchNode();
        const PedHandle ped = spawnPed(world, {node.x + 3.0f, node.y, node.z + above}, kWalkerModel);
        startJob();
        frame();
        const bool accepted = !mission.passengers.empty();
        EXPECT_EQ(accepted, std::fabs(above) <= 5.0f) << above;
        // Beyond 4.0 the draw is repeated, and the fifth draw is taken at any height.
        EXPECT_EQ(callsOf(native_hash::FindRandomPedNear), 5) << above;
        if (accepted) {
            EXPECT_EQ(mission.passengers.front(), ped);
        }
    }
}

TEST_F(Search, APedestrianWhoseHeightReadsNaNIsNotTaken) {
    findVehicle(world, taxi)->passengerSeats.assign(1, 0);  // room for no companions
    const PedHandle walker = spawnWalker(4.0f, 40.0f);
    // Comparisons with NaN are false, so a test written as "too far, refuse" would let this
    // pedestrian through. The height test has to demand that the distance is within the limit.
    world.commandAnswered = [](SimWorld&, const CommandCall& call, NativeCallContext& ctx) {
        if (call.hash != native_hash::GetPedCoordinates) return;
        for (const int output : {1, 2, 3}) writeOutput<float>(ctx, output, std::numeric_limits<float>::quiet_NaN());
    };
    startJob();
    frame();
    EXPECT_EQ(callsOf(native_hash::FindRandomPedNear), 5) << "the fifth draw is taken at any height...";
    EXPECT_TRUE(mission.passengers.empty()) << "...but then fails the height test against the path";

    world.commandAnswered = nullptr;
    // The longest wait is 10000 ms. The same walker is now taken, which shows that the height
    // reading alone kept it out before.
    frame(10001);  // the next attempt is due by now
    EXPECT_EQ(listed(), std::vector<PedHandle>{walker});
}

// The host's search may offer a dead ped: it is refused, and nobody is
// listed.
TEST_F(Search, ADeadPedestrianTheSearchOffersIsNotTaken) {
    findVehicle(world, taxi)->passengerSeats.assign(1, 0);  // room for no companions
    const PedHandle walker = spawnWalker(4.0f, 40.0f);
    killPed(world, walker);
    // The hook forces the dead walker into every draw, so the refusal has to come from the job and
    // not from the host's choice.
    world.commandAnswered = [walker](SimWorld&, const CommandCall& call, NativeCallContext& ctx) {
        if (call.hash != native_hash::FindRandomPedNear) return;
        writeOutput<PedHandle>(ctx, 6, walker);
        returnBool(ctx, true);
    };
    startJob();
    frame();
    world.commandAnswered = nullptr;
    EXPECT_TRUE(mission.passengers.empty());
    EXPECT_FALSE(findPed(world, walker)->keptByScript);
}

// Companions are only drawn around a lead the job has listed and the host
// still shows alive.
TEST_F(Search, NoCompanionsForAnUnlistedMissingOrDeadLead) {
    struct Case {
        const char* what;
        bool listed;
        void (*lose)(SimWorld& world, PedHandle lead);
    };
    const Case cases[] = {
        {"not listed", false, [](SimWorld&, PedHandle) {}},
        {"vanished", true, [](SimWorld& w, PedHandle p) { removePed(w, p); }},
        {"dead", true, [](SimWorld& w, PedHandle p) { killPed(w, p); }},
    };
    for (const Case& c : cases) {
        restartInTaxi(1, 3);
        onGameStart();
        const PedHandle lead = spawnWalker(4.0f, 40.0f);
        // These walkers stand 2 to 4 m from the lead, so there are candidates to find if the check
        // of the lead were skipped.
        for (const float y : {38.0f, 42.0f, 44.0f}) spawnWalker(4.0f, y);
        startJob();
        if (c.listed) setPassengers({lead});
        c.lose(world, lead);
        // This opens a frame without running the job's own, so the calls counted below come from
        // addCompanions alone.
        beginFrame(world, 0);
        addCompanions(lead);
        EXPECT_EQ(callsOf(native_hash::SetGroupLeader), 0) << c.what;
        EXPECT_EQ(callsOf(native_hash::FindRandomPedNear), 0) << c.what;
        EXPECT_EQ(mission.passengers.size(), c.listed ? 1u : 0u) << c.what;
    }
}

TEST_F(Search, PickPedNearRefusesExcludedModelsAndStopsWhenNobodyIsThere) {
    const Vec3 node = searchNode();
    beginFrame(world, kSimFrameMs);
    // pickPedNear is called here without the job's frame around it, so the test allows the random
    // search itself.
    AllowRandomPedSearch();
    EXPECT_EQ(pickPedNear(node, 50.0f), -1);
    EXPECT_EQ(callsOf(native_hash::FindRandomPedNear), 1) << "no pedestrian: no further draws";

    // The four pedestrian models never taken, each alone by the point.
    for (const ModelId refused : {0xF5148AB2u, 0xA576D885u, 0xE9EC3678u, 0xFAAD5B99u}) {
        const PedHandle ped = spawnPed(world, {node.x + 2.0f, node.y, node.z}, refused);
        beginFrame(world, kSimFrameMs);
        AllowRandomPedSearch();
        EXPECT_EQ(pickPedNear(node, 50.0f), -1) << std::hex << refused;
        // A refused model uses up a draw. Unlike the height, the model still counts on the fifth
        // draw, so the result is -1.
        EXPECT_EQ(callsOf(native_hash::FindRandomPedNear), 5) << "five refused draws of " << std::hex << refused;
        removePed(world, ped);
    }

    const PedHandle walker = spawnPed(world, {node.x + 2.0f, node.y + 1.0f, node.z + 3.9f}, kWalkerModel);
    beginFrame(world, kSimFrameMs);
    AllowRandomPedSearch();
    PedHandle found = -1;
    for (int tries = 0; tries < 20 && found != walker; ++tries) found = pickPedNear(node, 50.0f);
    EXPECT_EQ(found, walker) << "an ordinary pedestrian within 4.0 of the height is taken";
}

TEST_F(Search, CompanionsFillAtMostAllButOneFreeSeat) {
    struct Case {
        std::int32_t seats;
        std::int32_t occupied;
        std::size_t mostPassengers;
    };
    // The lead needs no free seat to be listed, and companions may take the free seats less one.
    // Three free seats allow 2 companions and so 3 passengers, one free seat allows none, and with
    // no seats the limit must not fall below zero companions.
    for (const Case c : {Case{0, 0, 1}, Case{1, 0, 1}, Case{3, 2, 1}, Case{2, 0, 2}, Case{3, 0, 3}}) {
        std::size_t most = 0;
        std::size_t least = 99;
        // The number of companions is random, so the largest and smallest lists are gathered over
        // 40 seeds.
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            restartInTaxi(seed, c.seats);
            for (std::int32_t s = 0; s < c.occupied; ++s) {
                const PedHandle rider = spawnWalker(0.0f, 20.0f);
                findPed(world, rider)->keptByScript = true;  // someone else's passenger: stays seated
                ASSERT_TRUE(seatPed(world, rider, taxi, s));
            }
            onGameStart();
            // Five walkers are more than the lead and two companions that the largest case can
            // take, so the seats set the limit and not a lack of people.
            for (const float y : {38.0f, 40.0f, 42.0f, 44.0f, 46.0f}) spawnWalker(4.0f, y);
            startJob();
            frame();
            ASSERT_FALSE(mission.passengers.empty());
            most = std::max(most, mission.passengers.size());
            least = std::min(least, mission.passengers.size());
            EXPECT_EQ(mission.trip.passengerCount, mission.passengers.size());
        }
        EXPECT_EQ(most, c.mostPassengers) << c.seats << " seats, " << c.occupied << " taken";
        // Even with seats to spare, some seed leaves the lead without company.
        EXPECT_EQ(least, 1u);
    }
}

// Companions are drawn within 20 m of the lead: a pedestrian 20 to 30 m
// away never joins, one closer does for some of the seeds. The pedestrian
// stands behind the lead, out of the lead's own search (50 m around the
// path node ahead) once it is more than 20 m away.
TEST_F(Search, CompanionsComeFromWithinTwentyMetresOfTheLead) {
    struct Case {
        float fromLead;
        bool joins;
    };
    for (const Case c : {Case{19.5f, true}, Case{20.5f, false}, Case{25.0f, false}, Case{29.5f, false}}) {
        int joined = 0;
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            restartInTaxi(seed, 3);
            onGameStart();
            spawnWalker(4.0f, 40.0f);
            spawnWalker(4.0f, 40.0f - c.fromLead);
            startJob();
            frame();
            ASSERT_FALSE(mission.passengers.empty()) << c.fromLead << " m, seed " << seed;
            joined += mission.passengers.size() > 1;
        }
        // One joining seed is enough for the near case, while the far cases must hold for all 40.
        EXPECT_EQ(joined > 0, c.joins) << c.fromLead << " m from the lead: joined in " << joined << " of 40";
    }
}

// A host whose search finds the lead again when it looks for companions:
// the lead is listed, ordered and charged for once.
TEST_F(Search, ALeadTheSearchFindsAgainIsListedOnce) {
    int leadFoundAgain = 0;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        restartInTaxi(seed, 3);
        world.commandAnswered = [&leadFoundAgain](SimWorld&, const CommandCall& call, NativeCallContext& ctx) {
            // The hook stays out of the way until a lead is listed. The lead is then picked from
            // the host's own answer, and the later draws return it again.
            if (call.hash != native_hash::FindRandomPedNear || mission.passengers.empty()) return;
            writeOutput<PedHandle>(ctx, 6, mission.passengers.front());
            returnBool(ctx, true);
            ++leadFoundAgain;
        };
        onGameStart();
        const PedHandle walker = spawnWalker(4.0f, 40.0f);
        startJob();
        frame();
        EXPECT_EQ(listed(), std::vector<PedHandle>{walker}) << "seed " << seed;
        EXPECT_EQ(mission.trip.passengerCount, 1u) << "seed " << seed;
        // The lead must not be given the companions' order, which would make it follow itself.
        EXPECT_NE(findPed(world, walker)->task.kind, PedTaskKind::follow) << "seed " << seed;
        world.commandAnswered = nullptr;
    }
    // Without this check the test would also pass if no seed ever looked for companions.
    EXPECT_GT(leadFoundAgain, 0) << "some seeds look for companions";
}

TEST_F(Search, CompanionOffsetsStepDownFromOneAndAHalf) {
    for (const float y : {38.0f, 40.0f, 42.0f, 44.0f}) spawnWalker(4.0f, y);
    // Seeded before the job starts, so that the first frame draws two companions. The size check
    // below guards the indexing if the order of the random draws ever changes.
    mission.jobRandom.seed(1);
    startJob();
    frame();
    ASSERT_EQ(mission.passengers.size(), 3u);
    const PedHandle lead = mission.passengers[0];
    // The offset starts at 1.5 for the first companion and falls by 0.5 for the next.
    EXPECT_FLOAT_EQ(findPed(world, mission.passengers[1])->task.followOffset, 1.5f);
    EXPECT_FLOAT_EQ(findPed(world, mission.passengers[2])->task.followOffset, 1.0f);
    for (const PedHandle companion : {mission.passengers[1], mission.passengers[2]}) {
        const SimPed& p = *findPed(world, companion);
        EXPECT_EQ(p.task.target, lead);
        EXPECT_EQ(p.group, mission.passengerGroup);
        EXPECT_TRUE(p.keptByScript);
        EXPECT_EQ(p.pace, 4);
    }
}

}  // namespace
