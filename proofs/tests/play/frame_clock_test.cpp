// Sixty frames a second in real time: waiting for the next, catching up
// without drawing, starting afresh when far behind.
#include <gtest/gtest.h>

#include "play/frame_clock.h"

namespace {

TEST(FrameClock, KeepsSixtyFramesASecondAndCatchesUpWithoutDrawing) {
    FrameClock clock;
    startClock(clock, 10.0);
    EXPECT_EQ(secondsUntilDue(clock, 10.0), 0.0) << "the first frame is due at once";

    // On time: each frame played early in its period is drawn; the next is
    // due a sixtieth of a second after the one before, however late this one was played.
    framePlayed(clock, 10.004);
    EXPECT_TRUE(drawThisFrame(clock, 10.006));
    EXPECT_NEAR(secondsUntilDue(clock, 10.006), 10.0 + kFramePeriodSeconds - 10.006, 1e-9);

    // A long frame: the next is overdue, so the frame just played is not drawn.
    framePlayed(clock, 10.060);
    EXPECT_FALSE(drawThisFrame(clock, 10.061));
    EXPECT_EQ(secondsUntilDue(clock, 10.061), 0.0);
    int owed = 0;
    double now = 10.061;
    while (secondsUntilDue(clock, now) == 0.0) {
        framePlayed(clock, now);
        now += 0.001;
        ++owed;
    }
    EXPECT_EQ(owed, 2) << "the frames owed are played at once";
    EXPECT_TRUE(drawThisFrame(clock, now));

    // Stalled for a second: no burst of sixty frames, a fresh start.
    framePlayed(clock, now + 1.0);
    EXPECT_EQ(secondsUntilDue(clock, now + 1.0), 0.0);
    framePlayed(clock, now + 1.0);
    EXPECT_NEAR(secondsUntilDue(clock, now + 1.0), kFramePeriodSeconds, 1e-9);
}

}  // namespace
