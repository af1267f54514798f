// Job timers across the wrap of the 32-bit clock and after a backwards jump.
#include <gtest/gtest.h>

#include "taxi/job_clock.h"

namespace {

constexpr std::uint32_t kWait = 15000;

TEST(JobClock, DeadlineAheadWithinItsWaitIsPending) {
    struct Case {
        std::uint32_t now;
        std::uint32_t deadline;
        bool pending;
    };
    const Case cases[] = {
        {1000, 16000, true},                // just set
        {15999, 16000, true},               // one millisecond left
        {16000, 16000, false},              // reached
        {16001, 16000, false},              // passed
        {0xFFFFF000u, 0xFFFFF000u + kWait, true},  // set before the wrap, wrapped to a small value
        {5u, 0xFFFFF000u + kWait, true},    // the clock wrapped too: still ahead
        {0xFFFFFFF0u, 100u, true},          // across the wrap
        {200u, 100u, false},                // expired after the wrap
        {1000, 0, false},                   // no deadline
        {1000, 3'601'000, false},           // a saved game an hour earlier was loaded
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isBefore(c.now, c.deadline, kWait), c.pending) << c.now << " vs " << c.deadline;
    }
}

TEST(JobClock, ElapsedTimeWrapsForwardButNeverRunsBackwards) {
    EXPECT_EQ(elapsedSince(1500, 1000), 500u);
    EXPECT_EQ(elapsedSince(10, 0xFFFFFFF6u), 20u);
    EXPECT_EQ(elapsedSince(1000, 5000), 0u);             // clock jumped back
    EXPECT_EQ(elapsedSince(1000, 1000 + 3'600'000), 0u);  // a save from an hour before
}

}  // namespace
