#pragma once
// Plays the scripted day (day_script.h) frame by frame on a world whose job
// runs elsewhere: natively linked, or inside the plug-in behind a replacement
// host. Each frame the world steps, the job runs its frame, the narrator and
// the day player read what it drew. Prints the timeline as it goes and
// writes the last frame of every screen state to a draw trace. Can time the
// job's frames per screen state.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/play/day_script.h"
#include "sim/play/frame_times.h"
#include "sim/world/frame_clock.h"
#include "sim/world/world.h"

struct DayRunOptions {
    std::uint32_t seed = 1;                 // of the player's hands and the hitches
    std::uint32_t fps = kDefaultFrameRate;  // frames per second of game time
    bool hitches = false;                   // now and then a frame is a hitch (frame_clock.h)
    std::uint32_t mostGameMs = 2 * 3'600'000;  // the day gives up after this much game time
    std::FILE* timeline = nullptr;  // where the timeline lines go, or nowhere
    std::ostream* trace = nullptr;  // where the draw trace goes, or nowhere
    bool timeFrames = false;        // time each job frame, per screen state (the day starts with idle frames)
};

struct DayOutcome {
    DayTally tally;
    bool over = false;  // the day played to its end within the game time allowed
    int frames = 0;
    std::uint32_t longestFrameMs = 0;
    std::uint32_t elapsedMs = 0;
    std::int64_t money = 0;
    int statePictures = 0;
    int playedFrames = 0;  // written to the trace
    // The result panel's lines (label, value) the last time it was shown.
    std::vector<std::pair<std::string, std::string>> totals;
    // With `timeFrames`: each job frame's duration under the screen state it
    // showed; frames without a state of their own under kEventFrames.
    FrameTimes frameTimes;
};

// The frames that show no screen state of their own: a horn press, an
// arrival, a dropped ride.
inline constexpr std::string_view kEventFrames = "no state of its own (horn, arrival...)";

// `jobFrame` runs the job's frame after the world has stepped. The world
// must be set up (setUpDay) and attached as the job's host.
DayOutcome runDay(SimWorld& world, const std::function<void()>& jobFrame, const DayRunOptions& options);

// Every kind of fare the day is for was seen, and it ended with the quit.
bool dayComplete(const DayOutcome& outcome);

// The day's end: the totals as the result panel showed them, the kinds of
// fare seen, the frames and game time played; the time per frame per
// state when the frames were timed.
void printDayEnd(std::FILE* out, const DayOutcome& outcome);
