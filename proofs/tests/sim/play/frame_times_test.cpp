// Time per frame per screen state: median, 99th percentile and share of a
// 60 fps frame from collected durations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/play/frame_times.h"

namespace {

// Gives the whole numbers from n down to 1.
std::vector<double> oneTo(int n) {
    std::vector<double> values;
    for (int i = n; i >= 1; --i) values.push_back(i);  // descending: the order of collection must not matter
    return values;
}

TEST(FrameTimes, MedianPercentileAndShareOfAFrame) {
    struct Case {
        const char* name;
        std::vector<double> durations;
        double medianUs;
        double p99Us;
    };
    // The 99th percentile is a value from the list, at rank 0.99 * n rounded up. Of 100 frames
    // that is the 99th smallest: one slow frame ranks 100th and leaves it at 5.0, while two put
    // 800.0 at rank 99. Of 201 frames, 198.99 rounds up to rank 199.
    const Case cases[] = {
        {"one frame", {167.0}, 167.0, 167.0},
        {"odd count, unsorted", {30.0, 10.0, 20.0}, 20.0, 30.0},
        {"even count: mean of the middle two", {40.0, 10.0, 30.0, 20.0}, 25.0, 40.0},
        {"one slow frame among 100", [] { auto v = std::vector<double>(99, 5.0); v.push_back(900.0); return v; }(),
         5.0, 5.0},
        {"two slow frames among 100", [] { auto v = std::vector<double>(98, 5.0); v.insert(v.end(), {800.0, 900.0}); return v; }(),
         5.0, 800.0},
        {"1 to 100", oneTo(100), 50.5, 99.0},
        {"1 to 201", oneTo(201), 101.0, 199.0},
    };
    for (const Case& c : cases) {
        FrameTimes times;
        // All durations go to one state, so exactly one row must come back.
        for (const double d : c.durations) addFrameTime(times, "state", d);
        const std::vector<FrameTimeRow> rows = frameTimeRows(times);
        ASSERT_EQ(rows.size(), 1u) << c.name;
        EXPECT_EQ(rows[0].frames, static_cast<int>(c.durations.size())) << c.name;
        EXPECT_DOUBLE_EQ(rows[0].medianUs, c.medianUs) << c.name;
        EXPECT_DOUBLE_EQ(rows[0].p99Us, c.p99Us) << c.name;
        // The share is a percentage of a frame of 16,700 microseconds: a median of 167 gives 1.0.
        EXPECT_NEAR(rows[0].medianShareOfFrame, 100.0 * c.medianUs / 16'700.0, 1e-9) << c.name;
    }
}

// The states alternate while collecting, yet each gets a single row. "searching" comes before
// "idle" because it was added first, which sorting by name would reverse.
TEST(FrameTimes, OneRowPerStateInTheOrderTheStatesFirstShowed) {
    FrameTimes times;
    addFrameTime(times, "searching", 3.0);
    addFrameTime(times, "idle", 1.0);
    addFrameTime(times, "searching", 5.0);
    addFrameTime(times, "idle", 1.0);
    addFrameTime(times, "riding", 8.0);
    const std::vector<FrameTimeRow> rows = frameTimeRows(times);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].state, "searching");
    EXPECT_EQ(rows[0].frames, 2);
    // The durations 3.0 and 5.0 of this state average to 4.0; had the 1.0 of "idle" mixed in, the
    // median would differ.
    EXPECT_DOUBLE_EQ(rows[0].medianUs, 4.0);
    EXPECT_EQ(rows[1].state, "idle");
    EXPECT_EQ(rows[1].frames, 2);
    EXPECT_EQ(rows[2].state, "riding");
    EXPECT_EQ(rows[2].frames, 1);
}

}  // namespace
