/*
 * Turns measured figures into a list of targets in a fixed order, each with the figure found and
 * whether it was met. checkTargets first judges the allocation counter's proof and the allocations
 * of all the given states, then looks up idle and riding by name through figuresOf. A state that
 * is absent gives a missed target, not a shorter list; only the comparison of two counts can be
 * left out.
 */
#include "bench/targets.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace {
// Gives the first entry with this name. The pointer leads into the caller's vector and holds only
// while that is unchanged.
const StateFigures* figuresOf(const std::vector<StateFigures>& figures, std::string_view state) {
    const auto it = std::find_if(figures.begin(), figures.end(), [&](const StateFigures& f) { return f.state == state; });
    return it == figures.end() ? nullptr : &*it;
}

// A budget is met only by a count that was taken: no count, or a count of
// nothing (collection never reached the job), misses it.
void checkInstructions(std::vector<TargetResult>& results, const std::vector<StateFigures>& figures,
                       std::string_view state, std::uint64_t budget) {
    const StateFigures* f = figuresOf(figures, state);
    const std::string target = fmt::format("{}: at most {} instructions per frame", state, budget);
    if (f == nullptr || !f->instructionsPerFrame) {
        results.push_back({target, "not counted", false});
        return;
    }
    const double counted = *f->instructionsPerFrame;
    // The unrounded figure is compared, while the text has one decimal: 1000.04 against 1000 shows
    // as 1000.0 and misses.
    results.push_back({target, counted > 0.0 ? fmt::format("{:.1f}", counted) : "0: nothing counted",
                       counted > 0.0 && counted <= static_cast<double>(budget)});
}
}  // namespace

std::vector<TargetResult> checkTargets(const std::vector<StateFigures>& figures, CounterProof counter,
                                       std::optional<bool> countsEqual) {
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
    // An empty text proves nothing unless frames were run, so both are required.
    results.push_back({"no heap allocation per frame in any state",
                       framesMeasured == 0 ? "no frames measured" : allocating.empty() ? "none" : allocating,
                       framesMeasured > 0 && allocating.empty()});

    const std::string idleCommands = fmt::format("idle: exactly {} host commands per frame", kIdleCommandsPerFrame);
    const StateFigures* idle = figuresOf(figures, "idle");
    if (idle == nullptr || idle->frames.frames == 0) {
        results.push_back({idleCommands, "not measured", false});
    } else {
        const FrameTotals& t = idle->frames;
        // Totals are compared, so a single stray command tells: 600 frames need exactly 2400, and
        // 2401 misses.
        results.push_back({idleCommands, fmt::format("{} in {} frames", t.commands, t.frames),
                           t.commands == kIdleCommandsPerFrame * static_cast<std::uint64_t>(t.frames)});
    }
    checkInstructions(results, figures, "idle", kIdleInstructionBudget);
    checkInstructions(results, figures, "riding", kRidingInstructionBudget);
    // Tests whether a comparison was made, not how it came out; without one the list has five
    // entries instead of six.
    if (countsEqual) {
        results.push_back({"instruction counts equal across two runs", *countsEqual ? "equal" : "different",
                           *countsEqual});
    }
    return results;
}
