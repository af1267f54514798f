// Fare arithmetic of the trip record: amounts, payout rounding, surcharges.
#include <gtest/gtest.h>

#include <limits>

#include "taxi/mission_state.h"
#include "taxi/trip.h"

namespace {

// Builds a trip from the global mission settings. updateFare comes last because it derives the
// amounts from the passengers, flags, distance and slow time set before it.
Trip tripFor(std::uint32_t passengers, bool weekday, bool night, double metres, std::uint32_t slowMs) {
    Trip trip(passengers, mission.settings);
    trip.weekday = weekday;
    trip.night = night;
    trip.distanceMetres = metres;
    trip.slowTrafficMs = slowMs;
    trip.updateFare(mission.settings);
    return trip;
}

// For two passengers: base 2 x 2.5, weekday 2 x 1.0, a mile as five fifths at 0.4 each, 2 x 2.0,
// and 90 s as three half minutes at 0.1, 2 x 0.3. Together 5 + 2 + 4 + 0.6 = 11.6.
TEST(Fare, TwoPassengersOnAWeekdayMileWithSlowTraffic) {
    const Trip trip = tripFor(2, true, false, 1609.344, 90000);
    EXPECT_FLOAT_EQ(trip.baseFare, 5.0f);
    EXPECT_FLOAT_EQ(trip.weekdaySurcharge, 2.0f);
    EXPECT_FLOAT_EQ(trip.nightSurcharge, 0.0f);
    EXPECT_FLOAT_EQ(trip.distanceFare, 4.0f);
    EXPECT_FLOAT_EQ(trip.slowTrafficFare, 0.6f);
    EXPECT_FLOAT_EQ(trip.total, 11.6f);
}

TEST(Fare, DistanceAndSlowTrafficAreChargedContinuously) {
    // A tenth of a mile is half a fifth: 0.2 per passenger, not rounded to fifths.
    const Trip trip = tripFor(3, false, true, kMetresPerMile / 10.0, 30000);
    EXPECT_NEAR(trip.distanceFare, 0.6f, 1e-6);
    EXPECT_NEAR(trip.slowTrafficFare, 0.3f, 1e-6);  // 0.1 per passenger per half minute
    EXPECT_FLOAT_EQ(trip.nightSurcharge, 1.5f);
}

// Even the base fare is charged per head, so distance, slow time and both surcharges add up to
// exactly zero.
TEST(Fare, NoPassengersMeansNoMoney) {
    const Trip trip = tripFor(0, true, true, 5000.0, 600000);
    EXPECT_EQ(trip.total, 0.0f);
    EXPECT_EQ(trip.baseFare, 0.0f);
}

TEST(Fare, LostFareRecomputedForNoPassengersZeroesEveryAmount) {
    Trip trip = tripFor(2, true, false, 3000.0, 60000);
    ASSERT_GT(trip.total, 0.0f);
    // The amounts from the first calculation are still in the record, so updateFare has to
    // overwrite them, not merely skip the charge.
    trip.passengerCount = 0;
    trip.updateFare(mission.settings);
    EXPECT_EQ(trip.baseFare, 0.0f);
    EXPECT_EQ(trip.weekdaySurcharge, 0.0f);
    EXPECT_EQ(trip.distanceFare, 0.0f);
    EXPECT_EQ(trip.slowTrafficFare, 0.0f);
    EXPECT_EQ(trip.total, 0.0f);
}

TEST(Payout, RoundsTheFareHalfAwayFromZeroThenAddsTheTip) {
    struct Case {
        float total;
        std::int32_t tip;
        std::int32_t paid;
    };
    // 12.5 tells the rounding rules apart: away from zero gives 13 + 3 = 16, while half to even
    // would give 15.
    for (const Case c : {Case{11.5f, 3, 15}, Case{11.49f, 0, 11}, Case{12.5f, 3, 16}, Case{12.49f, 0, 12},
                         Case{0.0f, 0, 0}, Case{11.6f, 3, 15}}) {
        Trip trip(1, mission.settings);
        // Set directly, with no updateFare afterwards, which would replace the total.
        trip.total = c.total;
        trip.review.tip = c.tip;
        EXPECT_EQ(trip.payout(), c.paid) << c.total << " + " << c.tip;
        EXPECT_EQ(trip.tip(), c.tip);
    }
}

// Converting a float outside the int range is undefined in C++, so payout has to limit the value
// before the cast. NaN fails every ordered comparison and has its own expected result, 0.
TEST(Payout, AFareBeyondTheIntRangeIsPaidAsTheLargestAmountNotGarbage) {
    Trip trip(1, mission.settings);
    trip.total = 1e12f;
    EXPECT_EQ(trip.payout(), std::numeric_limits<std::int32_t>::max());
    trip.total = std::numeric_limits<float>::infinity();
    EXPECT_EQ(trip.payout(), std::numeric_limits<std::int32_t>::max());
    trip.total = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(trip.payout(), 0);
}

}  // namespace
