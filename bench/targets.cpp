#include "bench/targets.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace {
const StateFigures* figuresOf(const std::vector<StateFigures>& figures, std::string_view state) {
    const auto it = std::find_if(figures.begin(), figures.end(), [&](const StateFigures& f) { return f.state == state; });
    return it == figures.end() ? nullptr : &*it;
}

void checkInstructions(std::vector<TargetResult>& results, const std::vector<StateFigures>& figures,
                       std::string_view state, std::uint64_t budget) {
    const StateFigures* f = figuresOf(figures, state);
    if (f == nullptr || !f->instructionsPerFrame) return;
    results.push_back({fmt::format("{}: at most {} instructions per frame", state, budget),
                       fmt::format("{:.1f}", *f->instructionsPerFrame),
                       *f->instructionsPerFrame <= static_cast<double>(budget)});
}
}  // namespace

std::vector<TargetResult> checkTargets(const std::vector<StateFigures>& figures, std::optional<bool> countsEqual) {
    std::vector<TargetResult> results;
    std::string allocating;
    for (const StateFigures& f : figures) {
        if (f.frames.allocations == 0) continue;
        allocating += fmt::format("{}{}: {}", allocating.empty() ? "" : ", ", f.state, f.frames.allocations);
    }
    results.push_back({"no heap allocation per frame in any state", allocating.empty() ? "none" : allocating,
                       allocating.empty()});

    if (const StateFigures* idle = figuresOf(figures, "idle")) {
        const FrameTotals& t = idle->frames;
        results.push_back({fmt::format("idle: exactly {} host commands per frame", kIdleCommandsPerFrame),
                           fmt::format("{} in {} frames", t.commands, t.frames),
                           t.commands == kIdleCommandsPerFrame * static_cast<std::uint64_t>(t.frames)});
    }
    checkInstructions(results, figures, "idle", kIdleInstructionBudget);
    checkInstructions(results, figures, "riding", kRidingInstructionBudget);
    if (countsEqual) {
        results.push_back({"instruction counts equal across two runs", *countsEqual ? "equal" : "different",
                           *countsEqual});
    }
    return results;
}
