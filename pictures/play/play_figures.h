#pragma once
// What the play window measures of itself when asked (voruvoz-play
// --bench): the frames it played and drew, the time between the frames it
// showed, the time a frame took to come back from the game and to draw, and
// the delay from a key press to the first frame on screen that was played
// with it.
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

struct PlayFigures {
    double seconds = 0.0;
    std::uint64_t framesPlayed = 0;
    std::vector<double> shownAt;    // seconds on the window's clock, each frame drawn
    std::vector<double> roundTrips; // seconds from sending a frame's keys to having the frame
    std::vector<double> drawing;    // seconds to draw a frame
    std::vector<double> showing;    // seconds to put a drawn frame on the screen
    std::vector<double> keyDelays;  // milliseconds from a key press to the frame showing it
    // Presses waiting for a frame played with them, then for that frame to be
    // shown: (scan code, press time in milliseconds).
    std::vector<std::pair<std::int32_t, std::uint64_t>> waiting;
    std::vector<std::pair<std::int32_t, std::uint64_t>> played;
};

void notePress(PlayFigures& figures, std::int32_t code, std::uint64_t pressedMs);
// A frame was played with these keys.
void noteFramePlayed(PlayFigures& figures, const std::vector<std::int32_t>& keys);
// The latest frame played is on the screen.
void noteFrameShown(PlayFigures& figures, double shownAt, std::uint64_t shownMs);

// The value below which `fraction` of the values lie (nearest rank); 0 for none.
double percentile(std::vector<double> values, double fraction);

void printFigures(std::FILE* out, const PlayFigures& figures);
