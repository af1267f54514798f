#pragma once
// Sixty frames a second of game time in real time. Each frame is due a
// sixtieth of a second after the one before; a window that falls behind
// plays the frames it owes without drawing them, and one that falls far
// behind (stopped in a debugger, the machine stalled) starts afresh rather
// than racing through a burst of game time.
inline constexpr double kFramePeriodSeconds = 1.0 / 60.0;
// Further behind than this (seconds), the clock starts afresh.
inline constexpr double kMostBehindSeconds = 0.25;

struct FrameClock {
    double dueAt = 0.0;  // seconds on the window's clock
};

// Starts, or starts afresh (after a pause), with a frame due now.
void startClock(FrameClock& clock, double now);
// Seconds to wait before the next frame is due; 0 when it is due already.
double secondsUntilDue(const FrameClock& clock, double now);
// A frame has been played: the next is due a period later, or now when the
// clock was too far behind.
void framePlayed(FrameClock& clock, double now);
// The frame just played should be drawn: the next one is not due yet.
bool drawThisFrame(const FrameClock& clock, double now);
