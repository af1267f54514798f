#pragma once
// What the job's frames must stay within, and the check of measured figures
// against it. Time is never a target.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/measure.h"

inline constexpr std::uint64_t kIdleCommandsPerFrame = 4;  // the player test (three) and the start key

// The plug-in's own instructions per frame, as callgrind counts them: the
// host's lookup routine and its handlers are left out, as is the lookup
// guard, whose fixed cost per command is added apart (lookup_guard_cost.h).
struct FrameBudget {
    std::string_view state;
    std::uint64_t instructions;
};
inline constexpr std::array<FrameBudget, 4> kFrameBudgets = {{
    {"idle", 200},
    {"pickup", 1500},    // three passengers waiting for the horn
    {"riding", 4000},    // three passengers and the full meter, formatting included
    {"result", 5000},    // the review, the tip and the day's totals
}};

// The result screen formats its lines in its first frame, the first of
// those measured, and keeps them while it is up: as many frames after the
// measured ones are counted again, as a stretch of their own, and must
// format nothing.
inline constexpr std::string_view kResultState = "result";
inline constexpr std::string_view kResultHeldStretch = "result, held";

// Texts the result screen formatted in the frames measured and in the
// frames after them.
struct ResultFormats {
    std::uint64_t measured = 0;
    std::uint64_t held = 0;
};

// invokeNative's instructions per command beyond the lookup and the
// handler, for a command with a handle and three outputs (the calling loop's
// own instructions taken off).
inline constexpr double kInvokerInstructionBudget = 15.0;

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
// its target, as does an allocation counter that did not prove itself, and
// a result screen whose first frames formatted nothing (then the count did
// not see the formatting). invokerPerCommand is invokeNative's count per
// command and resultFormats the result screen's texts, when counted;
// countsEqual is whether two counting passes agreed, when two were run.
std::vector<TargetResult> checkTargets(const std::vector<StateFigures>& figures, CounterProof counter,
                                       std::optional<double> invokerPerCommand,
                                       std::optional<ResultFormats> resultFormats, std::optional<bool> countsEqual);
