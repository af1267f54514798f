// The weekday rush-hour and night surcharges are decided from the host's day
// and hour when the passengers are found.
#include "tests/taxi/job_fixture.h"

namespace {

TEST_F(JobTest, SurchargeFlagsFollowTheDayAndHour) {
    struct Case {
        std::int32_t day;
        std::int32_t hour;
        bool weekday;
        bool night;
    };
    const Case cases[] = {
        {5, 16, true, false}, {6, 16, false, false}, {5, 20, false, true}, {0, 5, false, true},
        {0, 6, false, false}, {3, 19, true, false},  {2, 15, false, false}, {6, 23, false, true},
    };
    for (const Case& c : cases) {
        world.calendarStartDay = c.day;
        world.calendarStartHour = c.hour;
        world.clockMs = 0;
        const Trip trip(2, mission.settings);
        EXPECT_EQ(trip.weekday, c.weekday) << "day " << c.day << " hour " << c.hour;
        EXPECT_EQ(trip.night, c.night) << "day " << c.day << " hour " << c.hour;
    }
}

TEST_F(JobTest, AFareFoundAtNightKeepsItsSurchargeIntoTheDay) {
    world.calendarStartDay = 2;
    world.calendarStartHour = 5;
    world.clockMs = 59 * 1000;  // 05:59
    Trip trip(1, mission.settings);
    world.clockMs += 10 * 1000;  // 06:09 when the fare is recomputed
    trip.updateFare(mission.settings);
    EXPECT_TRUE(trip.night);
    EXPECT_FLOAT_EQ(trip.nightSurcharge, 0.5f);
}

}  // namespace
