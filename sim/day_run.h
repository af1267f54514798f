#pragma once
// Plays the scripted day (day_script.h) frame by frame on a world whose job
// runs elsewhere: natively linked, or inside the plug-in behind a replacement
// host. Each frame the world steps, the job runs its frame, the narrator and
// the day player read what it drew. Prints the timeline as it goes and
// writes the last frame of every screen state to a draw trace.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "sim/day_script.h"
#include "sim/world.h"

struct DayRunOptions {
    std::uint32_t frameMs = 33;
    int mostFrames = 200000;        // about 1 h 50 min of game time at 33 ms
    std::FILE* timeline = nullptr;  // where the timeline lines go, or nowhere
    std::ostream* trace = nullptr;  // where the state pictures' draw trace goes, or nowhere
};

struct DayOutcome {
    DayTally tally;
    bool over = false;  // the day played to its end within the frames allowed
    int frames = 0;
    std::uint32_t elapsedMs = 0;
    std::int64_t money = 0;
    int statePictures = 0;
    // The result panel's lines (label, value) the last time it was shown.
    std::vector<std::pair<std::string, std::string>> totals;
};

// `jobFrame` runs the job's frame after the world has stepped. The world
// must be set up (setUpDay) and attached as the job's host.
DayOutcome runDay(SimWorld& world, const std::function<void()>& jobFrame, const DayRunOptions& options);

// Every kind of fare the day is for was seen, and it ended with the quit.
bool dayComplete(const DayOutcome& outcome);

// The day's end: the totals as the result panel showed them, the kinds of
// fare seen, the frames and game time played.
void printDayEnd(std::FILE* out, const DayOutcome& outcome);
