#pragma once
// What the job's frames must stay within, and the check of measured figures
// against it. Time is never a target.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/measure.h"

inline constexpr std::uint64_t kIdleCommandsPerFrame = 4;  // the player test (three) and the start key
inline constexpr std::uint64_t kIdleInstructionBudget = 1000;
inline constexpr std::uint64_t kRidingInstructionBudget = 15000;  // the full meter, formatting included

struct StateFigures {
    std::string_view state;
    FrameTotals frames;                          // the first run's
    std::optional<double> instructionsPerFrame;  // when counted
};

struct TargetResult {
    std::string target;
    std::string figure;
    bool met = false;
};

// Every target that the figures can speak to. countsEqual is whether two
// counting passes agreed, when two were run.
std::vector<TargetResult> checkTargets(const std::vector<StateFigures>& figures, std::optional<bool> countsEqual);
