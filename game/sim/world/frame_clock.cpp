/*
 * Times frames in whole milliseconds and decides by chance whether something happens within one.
 * nextFrameMs takes ordinary lengths from a frame counter and, in a run with hitches, spends
 * random draws on top, so the same seed and settings repeat the same lengths.
 */
#include "sim/world/frame_clock.h"

#include <algorithm>
#include <charconv>
#include <cmath>

FrameClock makeFrameClock(std::uint32_t fps, bool hitches, std::uint32_t seed) {
    FrameClock clock;
    // A rate of 0 would make nextFrameMs divide by zero.
    clock.fps = fps == 0 ? kDefaultFrameRate : fps;
    clock.hitches = hitches;
    clock.random.seed(seed);
    return clock;
}

std::uint32_t nextFrameMs(FrameClock& clock) {
    // The length is the difference of two rounded-down running totals, so no remainder is lost. At
    // 60 fps the totals 0, 16, 33, 50 give frames of 16, 17 and 17 ms.
    const std::uint64_t before = clock.frames * 1000 / clock.fps;
    ++clock.frames;
    const auto ordinary = static_cast<std::uint32_t>(clock.frames * 1000 / clock.fps - before);
    if (!clock.hitches) return ordinary;
    const bool hitch =
        happensInFrame(kHitchesPerSecond, ordinary, std::uniform_real_distribution<double>(0.0, 1.0)(clock.random));
    return hitch ? drawHitchMs(clock.random) : ordinary;
}

// The rate must not be 0. For 60 it gives 1059 / 60, so 17.
std::uint32_t frameMsAt(std::uint32_t fps) { return (1000 + fps - 1) / fps; }

std::uint32_t drawHitchMs(std::mt19937& random) {
    return std::uniform_int_distribution<std::uint32_t>(kShortestHitchMs, kLongestHitchMs)(random);
}

double chanceInFrame(double perSecond, std::uint32_t frameMs) {
    if (perSecond <= 0.0) return 0.0;
    if (perSecond >= 1.0) return 1.0;
    // Compounds the chance of nothing happening: 0.5 a second over 500 ms gives about 0.293, and
    // two such frames make 0.5 again.
    return 1.0 - std::pow(1.0 - perSecond, static_cast<double>(frameMs) / 1000.0);
}

bool happensInFrame(double perSecond, std::uint32_t frameMs, double draw) {
    if (perSecond <= 0.0) return false;
    if (perSecond >= 1.0) return true;
    // The chance lies between r min(s, 1) and r s / (1 - r) for a chance r a
    // second and s seconds: only a draw between the two needs the power,
    // which costs far more than the rest of a roll.
    const double seconds = static_cast<double>(frameMs) / 1000.0;
    // The cap at one second keeps the lower bound true for long frames: at 0.5 a second over 2 s
    // the chance is 0.75, not 1.
    if (draw < perSecond * std::min(seconds, 1.0)) return true;
    if (draw >= perSecond * seconds / (1.0 - perSecond)) return false;
    return draw < chanceInFrame(perSecond, frameMs);
}

bool parseFrameRate(std::string_view text, std::uint32_t& fps, std::string& error) {
    std::uint32_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "60x" is refused, and fps is left untouched on failure.
    if (failure == std::errc{} && end == text.data() + text.size() &&
        std::find(kFrameRates.begin(), kFrameRates.end(), value) != kFrameRates.end()) {
        fps = value;
        return true;
    }
    error = "--fps takes ";
    for (std::size_t i = 0; i < kFrameRates.size(); ++i) {
        if (i > 0) error += i + 1 == kFrameRates.size() ? " or " : ", ";
        error += std::to_string(kFrameRates[i]);
    }
    error += " frames a second, not '" + std::string(text) + "'";
    return false;
}
