#pragma once
// How long the simulated host's frames last in game time. A run sets its
// frame rate; a frame then lasts 1/fps of a second in whole milliseconds of
// the clock, some a millisecond longer than others, so that every fps frames
// make exactly one second. A run with hitches now and then has a single
// frame last far longer, as a game's does while it loads, saves or has lost
// the window's focus. Deterministic for the run's seed.
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

inline constexpr std::array<std::uint32_t, 4> kFrameRates = {20, 30, 60, 144};  // frames per second a run may take
inline constexpr std::uint32_t kDefaultFrameRate = 60;
inline constexpr std::uint32_t kShortestHitchMs = 100;
inline constexpr std::uint32_t kLongestHitchMs = 500;
// In a run with hitches, the chance per second of game time that the next
// frame is one: about one a minute.
inline constexpr double kHitchesPerSecond = 1.0 / 60.0;

struct FrameClock {
    std::uint32_t fps = kDefaultFrameRate;
    std::uint64_t frames = 0;  // frames the clock has timed
    bool hitches = false;      // now and then a frame is a hitch
    std::mt19937 random;       // the hitches' moments and lengths
};

FrameClock makeFrameClock(std::uint32_t fps, bool hitches, std::uint32_t seed);

// The length of the coming frame, in ms of game time.
std::uint32_t nextFrameMs(FrameClock& clock);

// The length of a frame at this rate without a hitch, rounded up: the
// longest of the run's ordinary frames.
std::uint32_t frameMsAt(std::uint32_t fps);

// A hitch's length, from kShortestHitchMs to kLongestHitchMs.
std::uint32_t drawHitchMs(std::mt19937& random);

// The chance that something with `perSecond` chance in a second of game time
// happens in a frame of `frameMs`.
double chanceInFrame(double perSecond, std::uint32_t frameMs);
// Whether it happens in that frame, for a `draw` uniform in [0, 1): the same
// answer as draw < chanceInFrame, which it seldom needs to work out.
bool happensInFrame(double perSecond, std::uint32_t frameMs, double draw);

// Reads one of kFrameRates from `text`. On anything else it returns false
// with `error` set to one sentence naming the rates.
bool parseFrameRate(std::string_view text, std::uint32_t& fps, std::string& error);
