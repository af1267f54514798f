#pragma once
// What the job's frames must stay within, and the check of measured figures
// against it. Time is never a target.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/allocation_count.h"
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

// Every target, each met or missed: a figure that is missing (a state not
// measured, a callgrind dump not found) or an instruction count of 0 misses
// its target, as does an allocation counter that did not prove itself.
// countsEqual is whether two counting passes agreed, when two were run.
std::vector<TargetResult> checkTargets(const std::vector<StateFigures>& figures, CounterProof counter,
                                       std::optional<bool> countsEqual);
