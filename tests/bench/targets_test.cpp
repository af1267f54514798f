// voruvoz-bench --check fails closed: a figure that is missing, an
// instruction count of nothing, or an allocation counter that did not count
// its own test allocation misses the target instead of passing it by.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/targets.h"

namespace {

// One allocation of its own counted and none for the host: the pair that the tests below accept as
// a working counter.
constexpr CounterProof kWorkingCounter{1, 0};

// The commands are given per frame and multiplied up, so framesOf(4) holds 256 commands over 64
// frames. The allocations are a total and are not multiplied.
FrameTotals framesOf(std::uint64_t commandsPerFrame, std::uint64_t allocations = 0) {
    FrameTotals totals;
    totals.frames = 64;
    totals.commands = commandsPerFrame * 64;
    totals.allocations = allocations;
    return totals;
}

// The searching state never has an instruction count, and no test expects a miss for it: only idle
// and riding have an instruction budget.
std::vector<StateFigures> figures(std::optional<double> idleInstructions, std::optional<double> ridingInstructions) {
    return {{"idle", framesOf(4), idleInstructions},
            {"searching", framesOf(14), std::nullopt},
            {"riding", framesOf(60), ridingInstructions}};
}

// The targets missed, by the start of their names.
std::vector<std::string> missed(const std::vector<TargetResult>& results) {
    std::vector<std::string> names;
    for (const TargetResult& r : results) {
        // Without a colon, find returns npos and substr keeps the whole target as its name.
        if (!r.met) names.push_back(r.target.substr(0, r.target.find(':')));
    }
    return names;
}

TEST(BenchTargets, EveryFigureWithinItsTargetMeetsThemAll) {
    const auto results = checkTargets(figures(144.0, 12600.0), kWorkingCounter, true);
    EXPECT_TRUE(missed(results).empty());
    EXPECT_EQ(results.size(), 6u) << "the counter, allocations, idle commands, two budgets, equal counts";
}

TEST(BenchTargets, AnInstructionCountMissingOrOfNothingMissesItsBudget) {
    struct Case {
        const char* what;
        std::optional<double> idle;
        std::optional<double> riding;
        std::vector<std::string> missed;
    };
    // A missing count (nullopt) and a count of 0.0 must both miss, each only for its own state.
    // The last case goes over the riding budget, which 12600.0 keeps within.
    const Case cases[] = {
        {"no idle dump", std::nullopt, 12600.0, {"idle"}},
        {"no riding dump", 144.0, std::nullopt, {"riding"}},
        {"no dumps at all", std::nullopt, std::nullopt, {"idle", "riding"}},
        {"nothing counted when idle", 0.0, 12600.0, {"idle"}},
        {"nothing counted when riding", 144.0, 0.0, {"riding"}},
        {"over the riding budget", 144.0, 15000.5, {"riding"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(missed(checkTargets(figures(c.idle, c.riding), kWorkingCounter, std::nullopt)), c.missed) << c.what;
    }
}

TEST(BenchTargets, AnAllocationCounterThatDoesNotProveItselfIsAMiss) {
    // Each proof is wrong in one way: its own allocation not counted, counted twice, or one
    // counted for the host as well. The figures themselves are good, so the counter must be the
    // only miss.
    for (const CounterProof proof : {CounterProof{0, 0}, CounterProof{2, 0}, CounterProof{1, 1}}) {
        EXPECT_EQ(missed(checkTargets(figures(144.0, 12600.0), proof, std::nullopt)),
                  std::vector<std::string>{"allocation counter"})
            << proof.ownCounted << " and " << proof.hostCounted;
    }
}

TEST(BenchTargets, NoStatesMeasuredMissesTheFrameTargets) {
    // "idle" comes twice because two targets start with that name, the commands and the
    // instruction budget. The counter's proof does not depend on the states, so it is not among
    // the misses.
    EXPECT_EQ(missed(checkTargets({}, kWorkingCounter, std::nullopt)),
              (std::vector<std::string>{"no heap allocation per frame in any state", "idle", "idle", "riding"}));
}

}  // namespace
