// voruvoz-bench --check fails closed: a figure that is missing, an
// instruction count of nothing, or an allocation counter that did not count
// its own test allocation misses the target instead of passing it by.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/targets.h"

namespace {

// One allocation counted on the program's own side and none on the host's is the pair the checks
// accept; the counter test below tries three other pairs and each is a miss.
constexpr CounterProof kWorkingCounter{1, 0};

// Commands are given per frame and scaled to the 64-frame total, so 4 a frame becomes 256.
// Allocations are a total over all 64 frames and are not scaled.
FrameTotals framesOf(std::uint64_t commandsPerFrame, std::uint64_t allocations = 0) {
    FrameTotals totals;
    totals.frames = 64;
    totals.commands = commandsPerFrame * 64;
    totals.allocations = allocations;
    return totals;
}

constexpr double kIdle = 102.0;
constexpr double kPickup = 1115.0;
constexpr double kRiding = 2871.0;
constexpr double kResult = 4417.0;
// Exactly at the invoker's budget, so the passing cases also show that a figure equal to its
// budget is met.
constexpr double kInvoker = 15.0;
constexpr ResultFormats kKeptResult{15, 0};

// The five states in the order the targets report them. Searching carries no instruction count,
// and the first test still expects no miss, so that state has no instruction budget.
std::vector<StateFigures> figures(std::optional<double> idleInstructions, std::optional<double> ridingInstructions,
                                  std::optional<double> resultInstructions = kResult) {
    return {{"idle", framesOf(4), idleInstructions},
            {"searching", framesOf(14), std::nullopt},
            {"pickup", framesOf(30), kPickup},
            {"riding", framesOf(60), ridingInstructions},
            {"result", framesOf(110), resultInstructions}};
}

// The targets missed, by the start of their names.
std::vector<std::string> missed(const std::vector<TargetResult>& results) {
    std::vector<std::string> names;
    for (const TargetResult& r : results) {
        // A target name without a colon is kept whole, because find then returns npos and substr
        // runs to the end. Names keep the order of the results, which the comparisons below depend
        // on.
        if (!r.met) names.push_back(r.target.substr(0, r.target.find(':')));
    }
    return names;
}

TEST(BenchTargets, EveryFigureWithinItsTargetMeetsThemAll) {
    // The last argument is the equal-counts verdict, given here so that it appears among the ten
    // results. The other tests pass nullopt, which adds no miss.
    const auto results = checkTargets(figures(kIdle, kRiding), kWorkingCounter, kInvoker, kKeptResult, true);
    EXPECT_TRUE(missed(results).empty());
    EXPECT_EQ(results.size(), 10u)
        << "the counter, allocations, idle commands, four budgets, the invoker, the result's texts, equal counts";
}

TEST(BenchTargets, AnInstructionCountMissingOrOfNothingMissesItsBudget) {
    struct Case {
        const char* what;
        std::optional<double> idle;
        std::optional<double> riding;
        std::optional<double> result;
        std::optional<double> invoker;
        std::vector<std::string> missed;
    };
    // An absent count and a count of 0.0 must both miss. The last rows fix the rounding: 200.04
    // shows as 200.0 and is met, while 200.06 shows as 200.1 and misses, as 15.06 does against
    // 15.0.
    const Case cases[] = {
        {"no idle dump", std::nullopt, kRiding, kResult, kInvoker, {"idle"}},
        {"no riding dump", kIdle, std::nullopt, kResult, kInvoker, {"riding"}},
        {"no dumps at all", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         {"idle", "riding", "result", "invokeNative"}},
        {"nothing counted when idle", 0.0, kRiding, kResult, kInvoker, {"idle"}},
        {"nothing counted when riding", kIdle, 0.0, kResult, kInvoker, {"riding"}},
        {"nothing counted in the invoker", kIdle, kRiding, kResult, 0.0, {"invokeNative"}},
        {"idle just over its budget", 200.5, kRiding, kResult, kInvoker, {"idle"}},
        {"riding just over its budget", kIdle, 4000.5, kResult, kInvoker, {"riding"}},
        {"the result screen just over its budget", kIdle, kRiding, 5000.5, kInvoker, {"result"}},
        {"the invoker just over its budget", kIdle, kRiding, kResult, 15.1, {"invokeNative"}},
        {"every figure at its budget", 200.0, 4000.0, 5000.0, 15.0, {}},
        {"a few thousandths over, shown at the budget", 200.04, 4000.04, 5000.04, 15.014, {}},
        {"over by what shows", 200.06, kRiding, kResult, 15.06, {"idle", "invokeNative"}},
    };
    for (const Case& c : cases) {
        // Whole lists are compared, so an extra miss fails the case as much as an absent one does.
        EXPECT_EQ(missed(checkTargets(figures(c.idle, c.riding, c.result), kWorkingCounter, c.invoker, kKeptResult,
                                      std::nullopt)),
                  c.missed)
            << c.what;
    }
}

TEST(BenchTargets, AnAllocationCounterThatDoesNotProveItselfIsAMiss) {
    // Nothing counted, the one allocation counted twice, and an allocation also seen on the host's
    // side.
    for (const CounterProof proof : {CounterProof{0, 0}, CounterProof{2, 0}, CounterProof{1, 1}}) {
        EXPECT_EQ(missed(checkTargets(figures(kIdle, kRiding), proof, kInvoker, kKeptResult, std::nullopt)),
                  std::vector<std::string>{"allocation counter"})
            << proof.ownCounted << " and " << proof.hostCounted;
    }
}

TEST(BenchTargets, NoStatesMeasuredMissesTheFrameTargets) {
    // "idle" is expected twice, since the idle command target and the idle instruction budget both
    // start with that word. The allocation target misses too: with no state measured, zero
    // allocations proves nothing.
    EXPECT_EQ(missed(checkTargets({}, kWorkingCounter, kInvoker, kKeptResult, std::nullopt)),
              (std::vector<std::string>{"no heap allocation per frame in any state", "idle", "idle", "pickup", "riding",
                                        "result"}));
}

// The result screen's texts are formatted once, in its first frame: a
// frame after it that formats one again misses, and so does a count that
// saw no formatting at all, or none.
TEST(BenchTargets, TheResultScreenFormatsItsTextsInItsFirstFrameOnly) {
    struct Case {
        const char* what;
        std::optional<ResultFormats> formats;
        bool met;
    };
    // In the second row 141 is 15 + 2 × 63 and 128 is 2 × 64, as two lines a frame give over 64
    // frames that include the first and over 64 that do not.
    const Case cases[] = {
        {"formatted first, then kept", ResultFormats{15, 0}, true},
        {"two lines formatted again every frame after the first", ResultFormats{141, 128}, false},
        {"one line formatted again once", ResultFormats{15, 1}, false},
        {"no formatting seen at all", ResultFormats{0, 0}, false},
        {"not counted", std::nullopt, false},
    };
    for (const Case& c : cases) {
        const auto results = checkTargets(figures(kIdle, kRiding), kWorkingCounter, kInvoker, c.formats, std::nullopt);
        // Every other input is within its target, so a miss here can come only from the formats.
        EXPECT_EQ(missed(results).empty(), c.met) << c.what;
    }
}

}  // namespace
