// The end-of-ride review: eight parts from host readings, a score and a tip.
#include <cmath>
#include <limits>

#include "host/natives.h"
#include "sim/commands/command_slots.h"
#include "taxi/trip.h"
#include "taxi/job_panels.h"
#include "tests/taxi/job_fixture.h"

namespace {

// Checks how a ride is turned into parts, a score and a tip. A TripReview takes its first readings
// when it is constructed, trackWanted follows the wanted level, and evaluate takes the end
// readings and does the sums, so the tests must set the host's values in that order. ReviewInputs
// holds those values. Its defaults score 13: 1 for condition, 3 for skill, 6 for cleanliness and 3
// for vip. Other tests leave the helper aside and build a review directly, to check the start
// readings, extreme host answers and repeated changes of the wanted level.
struct ReviewInputs {
    std::int32_t healthAtStart = 1000;
    std::int32_t healthAtEnd = 1000;
    float dirt = 0.0f;
    std::int32_t wealthAtStart = 0;
    std::int32_t wealthAtEnd = 0;
    std::int32_t wantedAtStart = 0;
    std::int32_t wantedAtEnd = 0;  // seen once during the ride too, when it differs
    float routeDistance = 0.0f;
    std::uint32_t elapsedMs = 0;
    std::int32_t damagePerSkillPoint = 30;  // a setting of the review
};

class Review : public JobTest {
public:
    // A district of the given wealth, found by walking the city's streets.
    Vec3 districtOfWealth(std::int32_t wealth) {
        // The first match in a fixed order is returned, so equal wealth at the start and the end
        // gives the same spot.
        for (float x = city::kMinX; x <= city::kMaxX; x += city::kBlockSize) {
            for (float y = city::kMinY; y <= city::kMaxY; y += city::kBlockSize) {
                if (city::wealthLevelAt(x, y) == wealth) return onStreet(x, y);
            }
        }
        // An ASSERT cannot be used in a function that returns a value. The failure is recorded and
        // the test runs on from the zero position.
        ADD_FAILURE() << "no district of wealth " << wealth;
        return {};
    }

    // A ride reviewed as the job reviews it: the record is made at the trip
    // start (readings of the taxi, the wealth, the route and the wanted
    // level), the wanted level is followed during the ride, and the end is
    // read `elapsedMs` later.
    TripReview evaluate(const ReviewInputs& in) {
        SimVehicle& car = *findVehicle(world, taxi);
        // The start values have to be in place before the constructor below, which reads them from
        // the host.
        car.health = in.healthAtStart;
        car.position = districtOfWealth(in.wealthAtStart);
        setWantedLevel(world, in.wantedAtStart);
        const Vec3 origin = car.position;  // whole numbers: the route below is exact
        TripReview review(taxi, origin, Vec3{origin.x + in.routeDistance, origin.y, origin.z}, mission.settings);
        // This is set after the constructor and still counts, because evaluate is handed the
        // settings again. It is written on every call, so a value from an earlier case does not
        // linger.
        mission.settings.damagePerSkillPoint = in.damagePerSkillPoint;

        // One tracked change stands for the whole ride: going from 2 to 0 here is seen as two
        // levels shed.
        setWantedLevel(world, in.wantedAtEnd);
        review.trackWanted();
        // The clock is moved by hand without running frames, so the elapsed time is exactly the
        // one asked for.
        world.clockMs += in.elapsedMs;
        car.health = in.healthAtEnd;
        car.dirt = in.dirt;
        car.position = districtOfWealth(in.wealthAtEnd);
        review.evaluate(mission.settings, mission.tipRandom);
        return review;
    }
};

TEST_F(Review, TheTripStartTakesItsReadings) {
    SimVehicle& car = *findVehicle(world, taxi);
    car.health = 870;
    car.position = districtOfWealth(2);
    setWantedLevel(world, 3);
    const Vec3 origin = car.position;
    // Offsets of 300 and 400 make a 3-4-5 triangle, so the route is exactly 500 and can be
    // compared without a tolerance.
    const Vec3 destination{origin.x + 300.0f, origin.y + 400.0f, origin.z};
    const TripReview review(taxi, origin, destination, mission.settings);

    EXPECT_EQ(review.vehicle, taxi);
    EXPECT_EQ(review.origin.x, origin.x);
    EXPECT_EQ(review.destination.y, destination.y);
    EXPECT_EQ(review.startTimeMs, world.clockMs);
    EXPECT_EQ(review.healthAtStart, 870);
    EXPECT_EQ(review.wealthAtStart, 2);
    EXPECT_EQ(review.routeDistance, 500.0f);
    EXPECT_EQ(review.expectedSeconds, 142) << "500 m at 3.5 m/s, truncated";
    EXPECT_EQ(review.player, world.playerIndex);
    EXPECT_EQ(review.wantedLast, 3);
    EXPECT_EQ(review.wantedShed, 0);
    // Nothing of the end yet.
    EXPECT_EQ(review.healthAtEnd, 1000);
    EXPECT_EQ(review.endTimeMs, 0u);
    EXPECT_EQ(review.score, 0);
    EXPECT_EQ(review.tip, 0);
}

TEST_F(Review, WorkedExampleScoresElevenAndTipsThreeToEleven) {
    ReviewInputs in;
    in.healthAtEnd = 940;
    in.dirt = 2.5f;
    in.wealthAtStart = 1;
    in.wealthAtEnd = 2;
    in.routeDistance = 900.0f;
    in.elapsedMs = 200000;
    const TripReview r = evaluate(in);
    // 900 m at 3.5 m/s is 257.14 s, truncated to 257. The ride took 200 s, and the 57 s saved earn
    // one point.
    EXPECT_EQ(r.expectedSeconds, 257);
    EXPECT_FLOAT_EQ(r.carCondition, 1.0f);
    // The 60 health lost at 30 per point take 2 of the 3 skill points.
    EXPECT_FLOAT_EQ(r.drivingSkill, 1.0f);
    EXPECT_FLOAT_EQ(r.carCleanliness, 3.5f);
    EXPECT_EQ(r.vip, 2);
    EXPECT_EQ(r.wealthGap, 1);
    EXPECT_EQ(r.policeDribble, 0);
    EXPECT_EQ(r.timeBonus, 1);
    EXPECT_EQ(r.distanceBonus, 2);
    // The parts add up to 1 + 1 + 3.5 + 2 + 1 + 0 + 1 + 2 = 11.5, and the score drops the
    // fraction.
    EXPECT_EQ(r.score, 11);
    EXPECT_EQ(r.healthAtEnd, 940);
    EXPECT_EQ(r.wealthAtEnd, 2);
    EXPECT_EQ(r.endTimeMs, world.clockMs);
    // Thirty percent of 11 is 3.3, truncated to 3 as the lowest tip. The tip is drawn at random,
    // so just its range is checked.
    EXPECT_GE(r.tip, 3);
    EXPECT_LE(r.tip, 11);
}

TEST_F(Review, PartsFollowTheReadings) {
    struct Case {
        const char* what;
        ReviewInputs in;
        float carCondition;
        float drivingSkill;
        std::int32_t policeDribble;
        std::int32_t timeBonus;
    };
    // Each case changes the same ordinary ride, which is on time and earns no time points, so a
    // differing part comes from that change.
    auto with = [](auto change) {
        ReviewInputs in;
        in.routeDistance = 350.0f;  // 100 s expected
        in.elapsedMs = 100000;
        change(in);
        return in;
    };
    // Condition follows the health at the start: 1000 gives 1, 900 gives 0 and 850 gives -0.5.
    // Skill follows the health lost, where 90 at 30 per point already uses up all 3 points. A
    // wanted level of 2 is worth 6 points, taken away when kept and added when shed.
    const Case cases[] = {
        {"as expected", with([](ReviewInputs&) {}), 1.0f, 3.0f, 0, 0},
        {"health over 1000 counts as 1000 for the condition only",
         with([](ReviewInputs& in) { in.healthAtStart = 1200; in.healthAtEnd = 1100; }), 1.0f, 0.0f, 0, 0},
        {"a point per 1 of health lost",
         with([](ReviewInputs& in) { in.healthAtEnd = 998; in.damagePerSkillPoint = 1; }), 1.0f, 1.0f, 0, 0},
        {"a tuning of 0 per point takes nothing for the damage",
         with([](ReviewInputs& in) { in.healthAtEnd = 900; in.damagePerSkillPoint = 0; }), 1.0f, 3.0f, 0, 0},
        {"a repaired taxi keeps full skill", with([](ReviewInputs& in) { in.healthAtStart = 900; in.healthAtEnd = 1000; }),
         0.0f, 3.0f, 0, 0},
        {"condition -0.5", with([](ReviewInputs& in) { in.healthAtStart = 850; in.healthAtEnd = 850; }), -0.5f, 3.0f, 0, 0},
        {"much slower than expected stops at -2", with([](ReviewInputs& in) { in.elapsedMs = 3'600'000; }), 1.0f,
         3.0f, 0, -2},
        {"59 s faster", with([](ReviewInputs& in) { in.elapsedMs = 41000; }), 1.0f, 3.0f, 0, 1},
        {"29 s faster", with([](ReviewInputs& in) { in.elapsedMs = 71000; }), 1.0f, 3.0f, 0, 0},
        {"wanted 2 kept all the way", with([](ReviewInputs& in) { in.wantedAtStart = 2; in.wantedAtEnd = 2; }), 1.0f,
         3.0f, -6, 0},
        {"wanted 2 shed to 0", with([](ReviewInputs& in) { in.wantedAtStart = 2; }), 1.0f, 3.0f, 6, 0},
    };
    for (const Case& c : cases) {
        const TripReview r = evaluate(c.in);
        EXPECT_FLOAT_EQ(r.carCondition, c.carCondition) << c.what;
        EXPECT_FLOAT_EQ(r.drivingSkill, c.drivingSkill) << c.what;
        EXPECT_EQ(r.policeDribble, c.policeDribble) << c.what;
        EXPECT_EQ(r.timeBonus, c.timeBonus) << c.what;
    }
}

TEST_F(Review, AHalfPointOfConditionIsShownAsZeroButCountsInTheScore) {
    ReviewInputs in;
    in.healthAtStart = 850;
    in.healthAtEnd = 850;
    in.routeDistance = 350.0f;
    in.elapsedMs = 100000;
    const TripReview r = evaluate(in);
    // 3 skill - 0.5 condition + 6 clean + 3 vip = 11.5
    EXPECT_EQ(r.score, 11);
    // The job was not started and draws nothing in this frame, so the texts indexed below are
    // those of showReview.
    frame();
    mission.trip.review = r;
    showReview();
    ASSERT_GE(world.drawnTexts.size(), 3u);
    EXPECT_EQ(world.drawnTexts[1].text, "car condition:");
    // The value shown is -0.5 cut to a whole number, while the score above still lost the half
    // point.
    EXPECT_EQ(world.drawnTexts[2].text, "0");
}

TEST_F(Review, TipsStayWithinThirtyPercentOfTheScoreAndTheScore) {
    struct Case {
        std::int32_t score;
        std::int32_t lowest;
    };
    for (const Case c : {Case{1, 0}, Case{10, 3}, Case{11, 3}, Case{20, 6}}) {
        // The low mark starts at the score and the high mark at 0, so both have to be moved by
        // real tips. The checks for equality below then need both ends of the range to be drawn.
        std::int32_t seenLow = c.score;
        std::int32_t seenHigh = 0;
        for (std::uint32_t seed = 0; seed < 300; ++seed) {
            mission.tipRandom.seed(seed);
            ReviewInputs in;
            // For a score of 20 the dirt is -7, which makes cleanliness 13. The other parts keep
            // their default sum of 7.
            in.dirt = 13.0f - static_cast<float>(c.score);  // 3 skill + 1 condition + 3 vip + (6 - dirt)
            const std::int32_t tip = evaluate(in).tip;
            seenLow = std::min(seenLow, tip);
            seenHigh = std::max(seenHigh, tip);
        }
        EXPECT_EQ(seenLow, c.lowest) << "score " << c.score;
        EXPECT_EQ(seenHigh, c.score) << "score " << c.score;
    }
}

TEST_F(Review, NoScoreNoTip) {
    for (const float dirt : {13.0f, 20.0f}) {  // 13 - dirt: score 0 and -7
        ReviewInputs in;
        in.dirt = dirt;
        const TripReview r = evaluate(in);
        EXPECT_LE(r.score, 0);
        // With a score of -7, thirty percent is -2.1, which lies above the score, so there is no
        // valid range to draw from and the tip has to be 0.
        EXPECT_EQ(r.tip, 0);
    }
}

// Readings no game gives: the parts and the score stop at the ends of the
// int range instead of wrapping round or converting out of range.
TEST_F(Review, PartsOfReadingsBeyondTheIntRangeStopAtItsEnds) {
    using Answer = void (*)(const CommandCall& call, NativeCallContext& ctx);
    const Answer lowestWealth = [](const CommandCall& call, NativeCallContext& ctx) {
        if (call.hash == native_hash::GetWealthLevel) returnInt(ctx, std::numeric_limits<std::int32_t>::min());
    };
    const Answer highestWanted = [](const CommandCall& call, NativeCallContext& ctx) {
        if (call.hash == native_hash::GetPlayerWantedLevel) {
            writeOutput<std::int32_t>(ctx, 1, std::numeric_limits<std::int32_t>::max());
        }
    };
    const Answer dirtiest = [](const CommandCall& call, NativeCallContext& ctx) {
        if (call.hash == native_hash::GetVehicleDirtLevel) writeOutput<float>(ctx, 1, 1e10f);
    };
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* what;
        Answer atTheEnd;
        // The cleanliness part is a float and cannot be reached through this pointer type, so its
        // case checks the score alone.
        std::int32_t TripReview::*part;  // nullptr: the score alone
        std::int32_t partIs;
        std::int32_t scoreIs;
    };
    const Case cases[] = {
        {"vip of the lowest wealth level", lowestWealth, &TripReview::vip, kMost, kMost},
        {"gap to the lowest wealth level", lowestWealth, &TripReview::wealthGap, kMost, kMost},
        {"police dribble of the highest wanted level", highestWanted, &TripReview::policeDribble, kLeast, kLeast},
        {"cleanliness of a taxi dirtier than the int range", dirtiest, nullptr, 0, kLeast},
    };
    for (const Case& c : cases) {
        // The review is built before the answers are bent, so its start readings are ordinary and
        // just the end readings are extreme.
        TripReview review(taxi, onStreet(0.0f, 20.0f), onStreet(0.0f, 370.0f), mission.settings);
        const Answer answer = c.atTheEnd;
        world.commandAnswered = [answer](SimWorld&, const CommandCall& call, NativeCallContext& ctx) {
            answer(call, ctx);
        };
        review.evaluate(mission.settings, mission.tipRandom);
        // The hook is removed before the next case constructs its review, which must read the
        // plain host again.
        world.commandAnswered = nullptr;
        if (c.part != nullptr) {
            EXPECT_EQ(review.*c.part, c.partIs) << c.what;
        }
        EXPECT_EQ(review.score, c.scoreIs) << c.what;
    }
}

TEST_F(Review, WantedLevelDropsAddUp) {
    TripReview review;
    review.player = world.playerIndex;
    review.wantedLast = 2;
    // From 2 the level falls by 1, rises to 3 and falls by 3, so 4 levels are shed. The rise takes
    // nothing back, although the level is only 2 lower in the end.
    for (const std::int32_t level : {1, 3, 0}) {
        setWantedLevel(world, level);
        review.trackWanted();
    }
    EXPECT_EQ(review.wantedShed, 4);
    EXPECT_EQ(review.wantedLast, 0);
}

}  // namespace
