#pragma once
// Time per frame of the job, grouped by the screen state the frame showed:
// the durations are collected while a day plays, then summed up per state as
// frames measured, median, 99th percentile and the median's share of one
// frame at 60 fps.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr double kSixtyFpsFrameUs = 16'700.0;  // one frame at 60 frames per second

// Durations in microseconds, per state, in the order the states first showed.
struct FrameTimes {
    std::vector<std::pair<std::string, std::vector<double>>> byState;
};

struct FrameTimeRow {
    std::string state;
    int frames = 0;
    double medianUs = 0.0;
    double p99Us = 0.0;
    double medianShareOfFrame = 0.0;  // per cent of kSixtyFpsFrameUs
};

void addFrameTime(FrameTimes& times, std::string_view state, double microseconds);

// One row per state with at least one frame, in the order of `times`. The
// median of an even count is the mean of the two middle durations; the 99th
// percentile is the nearest rank (the smallest duration that at least 99 %
// of the frames do not exceed).
std::vector<FrameTimeRow> frameTimeRows(const FrameTimes& times);

void printFrameTimes(std::FILE* out, const std::vector<FrameTimeRow>& rows);
