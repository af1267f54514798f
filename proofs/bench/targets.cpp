#include "bench/targets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {
const StateFigures* figuresOf(const std::vector<StateFigures>& figures, std::string_view state) {
    const auto it = std::find_if(figures.begin(), figures.end(), [&](const StateFigures& f) { return f.state == state; });
    return it == figures.end() ? nullptr : &*it;
}

// A budget is met only by a count that was taken: no count, or a count of
// nothing (collection never reached the job), misses it. A figure is held to
// its budget as shown, to a tenth: an average over many frames or calls
// carries the odd instruction done once for all of them (a value the
// compiler hoisted out of the calling loop, say) as a few thousandths.
TargetResult checkCount(std::string target, std::optional<double> counted, double budget) {
    if (!counted) return {std::move(target), "not counted", false};
    if (*counted <= 0.0) return {std::move(target), "0: nothing counted", false};
    const double shown = std::round(*counted * 10.0) / 10.0;
    return {std::move(target), fmt::format("{:.1f}", shown), shown <= budget};
}

std::optional<double> instructionsOf(const std::vector<StateFigures>& figures, std::string_view state) {
    const StateFigures* f = figuresOf(figures, state);
    return f == nullptr ? std::nullopt : f->instructionsPerFrame;
}

// Formatted in the first frame only: some texts in the frames measured
// (which begin with the first), none in those after them.
TargetResult checkResultFormats(std::optional<ResultFormats> formats) {
    std::string target = fmt::format("{}: texts formatted in its first frame only", kResultState);
    if (!formats) return {std::move(target), "not counted", false};
    if (formats->measured == 0) return {std::move(target), "0: nothing counted", false};
    return {std::move(target), fmt::format("{}, then {}", formats->measured, formats->held), formats->held == 0};
}
}  // namespace

std::vector<TargetResult> checkTargets(const std::vector<StateFigures>& figures, CounterProof counter,
                                       std::optional<double> invokerPerCommand,
                                       std::optional<ResultFormats> resultFormats, std::optional<bool> countsEqual) {
    std::vector<TargetResult> results;
    results.push_back({"allocation counter: 1 own, 0 host's counted",
                       fmt::format("{} own, {} host's", counter.ownCounted, counter.hostCounted),
                       counter.ownCounted == 1 && counter.hostCounted == 0});
    std::string allocating;
    int framesMeasured = 0;
    for (const StateFigures& f : figures) {
        framesMeasured += f.frames.frames;
        if (f.frames.allocations == 0) continue;
        allocating += fmt::format("{}{}: {}", allocating.empty() ? "" : ", ", f.state, f.frames.allocations);
    }
    results.push_back({"no heap allocation per frame in any state",
                       framesMeasured == 0 ? "no frames measured" : allocating.empty() ? "none" : allocating,
                       framesMeasured > 0 && allocating.empty()});

    const std::string idleCommands = fmt::format("idle: exactly {} host commands per frame", kIdleCommandsPerFrame);
    const StateFigures* idle = figuresOf(figures, "idle");
    if (idle == nullptr || idle->frames.frames == 0) {
        results.push_back({idleCommands, "not measured", false});
    } else {
        const FrameTotals& t = idle->frames;
        results.push_back({idleCommands, fmt::format("{} in {} frames", t.commands, t.frames),
                           t.commands == kIdleCommandsPerFrame * static_cast<std::uint64_t>(t.frames)});
    }
    for (const FrameBudget& budget : kFrameBudgets) {
        results.push_back(checkCount(fmt::format("{}: at most {} instructions per frame", budget.state,
                                                 budget.instructions),
                                     instructionsOf(figures, budget.state), static_cast<double>(budget.instructions)));
    }
    results.push_back(checkCount(fmt::format("invokeNative: at most {} instructions per command",
                                             kInvokerInstructionBudget),
                                 invokerPerCommand, kInvokerInstructionBudget));
    results.push_back(checkResultFormats(resultFormats));
    if (countsEqual) {
        results.push_back({"instruction counts equal across two runs", *countsEqual ? "equal" : "different",
                           *countsEqual});
    }
    return results;
}
