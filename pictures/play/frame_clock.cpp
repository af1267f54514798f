/*
 * Paces frames by a single due time, moved on by one period per frame played.
 */
#include "play/frame_clock.h"

void startClock(FrameClock& clock, double now) { clock.dueAt = now; }

double secondsUntilDue(const FrameClock& clock, double now) { return clock.dueAt > now ? clock.dueAt - now : 0.0; }

void framePlayed(FrameClock& clock, double now) {
    // Counting from the old due time, not from now, keeps lateness owed: 0.1 s behind is caught
    // up, 0.3 s is dropped.
    clock.dueAt += kFramePeriodSeconds;
    if (now - clock.dueAt > kMostBehindSeconds) clock.dueAt = now;
}

bool drawThisFrame(const FrameClock& clock, double now) { return now < clock.dueAt; }
