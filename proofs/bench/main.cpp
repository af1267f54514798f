// voruvoz-bench: what the job's onFrame costs in each of its states.
//
//   voruvoz-bench           the full benchmark: every state, instructions
//                           counted twice, the invoker's own cost
//   voruvoz-bench --check   the targets only (allocations, idle commands, the
//                           instruction budgets of the states that have one
//                           and of the invoker, the result screen formatting
//                           in its first frame only), one counting pass; exit
//                           status 1 when one is missed
//
// The counting pass (--counting-pass STATE... [invoker]) is this program run
// under callgrind by itself.
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/instruction_count.h"
#include "bench/invoker_cost.h"
#include "bench/callback_cost.h"
#include "bench/lookup_guard_cost.h"
#include "bench/measure.h"
#include "bench/play.h"
#include "bench/scenarios.h"
#include "bench/targets.h"

namespace {
// The native runs and the counting pass both measure this many frames, and instructionsPerFrame
// divides a dump's total by it, so the passes must keep sharing the one figure.
constexpr int kMeasuredFrames = 64;
// An odd count has a true middle: sorted, the median of 5 is at index 5 / 2 = 2, the third.
constexpr int kTimedRuns = 5;
constexpr std::string_view kCountingPassOption = "--counting-pass";
constexpr std::string_view kCheckOption = "--check";
// Stands among the state names in the pass's arguments and is tested before them, so a scenario of
// this name would never be counted.
constexpr std::string_view kInvokerPass = "invoker";

using Counts = std::map<std::string, StretchCount>;

// countInstructions starts this program again by path, and the /proc link gives the running
// binary's path whatever argv[0] holds.
std::string selfPath() {
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the returned length alone bounds the string built
    // below.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) throw std::runtime_error("cannot find this program's own path");
    return std::string(path, static_cast<std::size_t>(length));
}

const Scenario& scenarioNamed(std::string_view name) {
    const Scenario* scenario = findScenario(name);
    if (scenario == nullptr) throw std::runtime_error(fmt::format("no state named '{}'", name));
    return *scenario;
}

// Inside callgrind: each named state played into and its frames counted, and
// the invoker's own cost.
void runCountingPass(const std::vector<std::string_view>& names) {
    // The states share one process but each gets a Play of its own, and each stretch ends in a
    // dump of its own name.
    for (const std::string_view name : names) {
        if (name == kInvokerPass) {
            countInvokerInstructions();
            continue;
        }
        const Scenario& scenario = scenarioNamed(name);
        const auto play = std::make_unique<Play>();
        // Reaching the state comes before the count begins, so the frames played to get there are
        // in no dump.
        scenario.reach(*play);
        beginInstructionCount();
        measureFrames(*play, scenario, kMeasuredFrames);
        // instructionsPerFrame finds the dump by this name, so it has to be the scenario's name
        // unchanged.
        endInstructionCount(std::string(name));
        // The same play goes on, so the second stretch covers frames 65 to 128 of the result
        // state; texts formatted only on its first frame show in the first dump and not in this
        // one.
        if (name == kResultState) {
            beginInstructionCount();
            measureFrames(*play, scenario, kMeasuredFrames);
            endInstructionCount(std::string(kResultHeldStretch));
        }
    }
}

// Puts the option first and the names after it, the order in which main takes them apart in the
// child process.
std::vector<std::string> countingPassArguments(const std::vector<std::string_view>& names) {
    std::vector<std::string> arguments = {std::string(kCountingPassOption)};
    for (const std::string_view name : names) arguments.emplace_back(name);
    return arguments;
}

// Commands and allocations come from the first run alone; only the time is drawn from all the
// runs.
struct NativeRuns {
    FrameTotals first;
    double medianSecondsPerFrame = 0.0;
};

// Plays into the state `runs` times from a fresh game and measures the same
// frames each time.
NativeRuns runNatively(const Scenario& scenario, int runs) {
    // `runs` must be at least 1: with none, the median below would index an empty vector.
    NativeRuns result;
    std::vector<double> secondsPerFrame;
    for (int run = 0; run < runs; ++run) {
        const auto play = std::make_unique<Play>();
        scenario.reach(*play);
        const FrameTotals totals = measureFrames(*play, scenario, kMeasuredFrames);
        if (run == 0) result.first = totals;
        secondsPerFrame.push_back(totals.seconds / totals.frames);
    }
    std::sort(secondsPerFrame.begin(), secondsPerFrame.end());
    // With 5 runs this takes index 2, and with the single run of runCheck index 0. An even count
    // would give the upper of the two middle values.
    result.medianSecondsPerFrame = secondsPerFrame[secondsPerFrame.size() / 2];
    return result;
}

// Gives none for a state the pass did not count, which is how runCheck's states without a budget
// come out. A total of 6400 over 64 frames gives 100.0.
std::optional<double> instructionsPerFrame(const Counts& counts, std::string_view state) {
    const auto it = counts.find(std::string(state));
    if (it == counts.end()) return std::nullopt;
    return static_cast<double>(it->second.instructions) / kMeasuredFrames;
}

// Both stretches come from counting the result state, so a pass without that state gives none.
std::optional<ResultFormats> resultFormatsOf(const Counts& counts) {
    const auto measured = counts.find(std::string(kResultState));
    const auto held = counts.find(std::string(kResultHeldStretch));
    if (measured == counts.end() || held == counts.end()) return std::nullopt;
    return ResultFormats{measured->second.formats, held->second.formats};
}

// Instructions per call of the run `dump` with the loop's own taken off;
// none when either was not counted.
std::optional<double> perCall(const Counts& counts, const char* dump) {
    const auto run = counts.find(dump);
    const auto loop = counts.find(kLoopDump);
    if (run == counts.end() || loop == counts.end()) return std::nullopt;
    // Both runs make kInvokerCalls turns: 12000 instructions against the loop's 2000 give (12000 -
    // 2000) / 1000 = 10 a call. The conversion to double comes first so that the difference cannot
    // wrap around as unsigned.
    return (static_cast<double>(run->second.instructions) - static_cast<double>(loop->second.instructions)) /
           kInvokerCalls;
}

// Prints every target even after a miss and returns whether all were met, which both callers turn
// into the exit status. An empty optional means the figure was not taken in this mode.
bool printTargets(const std::vector<StateFigures>& figures, std::optional<double> invoker,
                  std::optional<ResultFormats> resultFormats, std::optional<bool> countsEqual) {
    bool allMet = true;
    fmt::print("\ntargets:\n");
    for (const TargetResult& t : checkTargets(figures, proveAllocationCounter(), invoker, resultFormats, countsEqual)) {
        fmt::print("  {:<48} {:<18} {}\n", t.target, t.figure, t.met ? "met" : "MISSED");
        allMet = allMet && t.met;
    }
    return allMet;
}

int runBenchmark() {
    const std::string self = selfPath();
    std::vector<std::string_view> passNames;
    for (const Scenario& s : kScenarios) passNames.push_back(s.name);
    passNames.push_back(kInvokerPass);

    fmt::print("voruvoz-bench: the job's onFrame on the simulated host, {} frames of {} ms per state\n",
               kMeasuredFrames, kSimFrameMs);
    fmt::print("instructions: counted by callgrind, the plug-in's own (the host's lookup and handlers left out)\n");
    fmt::print("time: median of {} runs, the simulated host's handlers included; informative only\n\n",
               kTimedRuns);
    const Counts first = countInstructions(self, countingPassArguments(passNames));
    // A repeat of the same pass, used only for the comparison at the end; every printed figure is
    // taken from the first.
    const Counts second = countInstructions(self, countingPassArguments(passNames));

    fmt::print("{:<12} {:>15} {:>18} {:>19} {:>17} {:>13}\n", "state", "commands/frame", "allocations/frame",
               "instructions/frame", "with the guard", "time/frame");
    std::vector<StateFigures> figures;
    for (const Scenario& s : kScenarios) {
        const NativeRuns runs = runNatively(s, kTimedRuns);
        const std::optional<double> instructions = instructionsPerFrame(first, s.name);
        const FrameTotals& t = runs.first;
        const double commands = static_cast<double>(t.commands) / t.frames;
        // The guard column adds 16 instructions per command: 1000.0 counted with 5 commands a
        // frame becomes 1080.0. A dash stands for a state without a count.
        fmt::print("{:<12} {:>15.2f} {:>18.2f} {:>19} {:>17} {:>10.1f} us\n", s.name, commands,
                   static_cast<double>(t.allocations) / t.frames,
                   instructions ? fmt::format("{:.1f}", *instructions) : std::string("-"),
                   instructions ? fmt::format("{:.1f}", *instructions + kLookupGuardInstructions * commands)
                                : std::string("-"),
                   runs.medianSecondsPerFrame * 1e6);
        // The count goes to the targets as measured, without the guard's share.
        figures.push_back({s.name, t, instructions});
    }

    fmt::print("\nwith the guard: adding the plug-in's lookup guard, {} instructions per command (a static count\n"
               "of its fixed sequence: it is Windows code and does not run here)\n",
               kLookupGuardInstructions);
    // 14 + 74 = 88 instructions a callback, so the 8 callbacks of a frame come to 704.
    constexpr int kPerCallback = kBeforeStubInstructions + kListenerPassInstructions;
    fmt::print("each call site's callback: {} instructions around its listeners, the stub's {} (registers, stack\n"
               "alignment) and the listener pass's at most {} (MXCSR switch, exception frame, one pass at a time\n"
               "on a thread); {} callbacks a frame, {} instructions (static counts of Windows code, not in the\n"
               "figures above)\n",
               kPerCallback, kBeforeStubInstructions, kListenerPassInstructions, kCallbacksPerFrame,
               kPerCallback * kCallbacksPerFrame);

    // The invoker was among the pass names, so its dumps are expected here; if one is absent,
    // value() throws and main reports it with exit status 1.
    const double invoke = perCall(first, kInvokeDump).value();
    const double direct = perCall(first, kDirectDump).value();
    fmt::print("\ninvokeNative: {:.1f} instructions per command beyond the handler and the lookup\n", invoke);
    fmt::print("direct call of the same handler with a prepared block: {:.1f} instructions; invoker/direct {:.1f}\n",
               direct, invoke / direct);
    fmt::print("(GetPedCoordinates, one handle and three outputs, {} calls each, the loop's {:.1f} a call taken off)\n",
               kInvokerCalls, static_cast<double>(first.at(kLoopDump).instructions) / kInvokerCalls);

    // The comparison covers the instructions and formats of every dump, the invoker's three
    // included. A missed target gives exit status 1 here too, not only under --check.
    return printTargets(figures, perCall(first, kInvokeDump), resultFormatsOf(first), first == second) ? 0 : 1;
}

int runCheck() {
    std::vector<std::string_view> counted;
    // Counting under callgrind is limited to the states with a budget, while the loop below still
    // runs every state natively for its commands and allocations.
    for (const FrameBudget& budget : kFrameBudgets) counted.push_back(budget.state);
    counted.push_back(kInvokerPass);
    const Counts counts = countInstructions(selfPath(), countingPassArguments(counted));
    std::vector<StateFigures> figures;
    for (const Scenario& s : kScenarios) {
        // One run is enough because no time is printed here; the median is then that run's own.
        figures.push_back({s.name, runNatively(s, 1).first, instructionsPerFrame(counts, s.name)});
    }
    // With a single pass there is nothing to compare, so the equality of counts is passed as not
    // taken.
    return printTargets(figures, perCall(counts, kInvokeDump), resultFormatsOf(counts), std::nullopt) ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string_view> args(argv + 1, argv + argc);
        if (args.empty()) return runBenchmark();
        if (args.size() == 1 && args[0] == kCheckOption) return runCheck();
        if (args[0] == kCountingPassOption) {
            // Every argument after the option is taken as a name; an unknown one makes
            // scenarioNamed throw before that state is played.
            runCountingPass({args.begin() + 1, args.end()});
            return 0;
        }
        if (args[0] == "--help" || args[0] == "-h") {
            fmt::print("usage: voruvoz-bench [--check | --version]\n"
                       "  without options: the figures per state of the job;\n"
                       "  --check: the same, held against the targets (exit 1 on a miss)\n"
                       "  --version: the version of voruvoz\n");
            return 0;
        }
        if (args.size() == 1 && args[0] == "--version") {
            fmt::print("voruvoz-bench {}\n", VORUVOZ_VERSION);
            return 0;
        }
        // A lone --check has returned above, so if it is still first here a second argument
        // exists: `--check foo` names foo.
        fmt::print(stderr, "voruvoz-bench: unknown option '{}'; the options are --check and --version (see voruvoz-bench --help)\n",
                   args[0] == kCheckOption ? args[1] : args[0]);
        return 2;
    } catch (const std::exception& e) {
        // In the counting pass this exit status also reaches the driver, where runToCompletion
        // turns it into an exception of its own.
        fmt::print(stderr, "voruvoz-bench: {}\n", e.what());
        return 1;
    }
}
