/*
 * Drives a prepared run frame by frame until enough fares have ended or the run stalls, then
 * prints what happened and turns it into an exit status. playSoak opens the trace if one is asked
 * for, hands control to playFares, closes the trace, and reports from the run's checks and the
 * Played totals. Violations do not stop the play; they gather in the checks and are judged at the
 * end.
 */
#include "sim/soak/soak_play.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "sim/soak/fare_trace.h"
#include "sim/soak/progress.h"
#include "sim/soak/run_state.h"

namespace {

// The soak gives up when this much game time passes without a fare ending:
// four times as long as the player lets a fare drag on before leaving it.
constexpr std::uint64_t kMostGameMsPerFare = 2 * 3'600'000;
// Limits only the lines printed; the total and the exit status still count the rest.
constexpr std::size_t kMostViolationsShown = 50;

// Totals of one playFares call. The lastEnd fields stay 0 until a fare ends, so the stall limit
// then counts from the start of the run.
struct Played {
    std::uint64_t frames = 0;
    std::uint64_t lastEndFrame = 0;
    std::uint64_t lastEndGameMs = 0;
    std::uint32_t ended = 0;
    std::string stall;  // the run's state when it stalled
    double seconds = 0.0;
};

// Each frame goes through a fixed order: run it, let the trace record it, then let the player
// react. Tracing before the reaction records the frame before the player's answer to it. A null
// trace means none is recorded.
Played playFares(SimWorld& world, ChaosRun& run, const JobListeners& job, std::uint32_t fares,
                 FareTrace* trace) {
    Played played;
    const auto began = std::chrono::steady_clock::now();
    Progress progress = startProgress("fares", fares);
    // With a trace the loop may play on beyond the fares asked for, until the traced fare is over.
    // A traced fare that stays open cannot hold the loop for good, since the stall limit below
    // still applies.
    while (played.ended < fares || (trace != nullptr && !trace->over)) {
        runChaosFrame(run, world, job);
        if (trace != nullptr) traceChaosFrame(*trace, run, world);
        reactToChaosFrame(run, world);
        ++played.frames;
        // Only a change in the count moves the last-end marks, so the branch below measures the
        // game time in which no fare ended. The limit is 7,200,000 ms, or two hours of game time,
        // however long the run takes in real time.
        if (faresEnded(run.checks) != played.ended) {
            played.ended = faresEnded(run.checks);
            played.lastEndFrame = played.frames;
            played.lastEndGameMs = run.checks.gameMs;
            showProgress(progress, played.ended, fmt::format("{} violations", run.checks.violations.size()));
        } else if (run.checks.gameMs - played.lastEndGameMs > kMostGameMsPerFare) {
            // Describes the state at once, while the world is still as the stall left it. The text
            // always contains its separators, so it cannot be empty, and an empty stall can safely
            // mean that the run did not stall.
            played.stall = describeRunState(run, world);
            break;
        }
    }
    endProgress(progress);
    played.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return played;
}

void printReport(const ChaosRun& run, const Played& played) {
    const ChaosChecks& checks = run.checks;
    // The rate falls back to 0 when no time was measured, which avoids a division by zero.
    std::printf("played %llu frames, %.1f h of game time, in %.1f s: %.2f fares a second\n",
                static_cast<unsigned long long>(played.frames), static_cast<double>(checks.gameMs) / 3'600'000.0,
                played.seconds, played.seconds > 0.0 ? faresEnded(checks) / played.seconds : 0.0);
    std::printf("fares ended: %u (paid %u, lost %u, abandoned %u)\n", faresEnded(checks),
                checks.faresEnded[static_cast<std::size_t>(FareEnd::paid)],
                checks.faresEnded[static_cast<std::size_t>(FareEnd::lost)],
                checks.faresEnded[static_cast<std::size_t>(FareEnd::abandoned)]);
    std::printf("paid rides by passengers carried:");
    const char* gap = " ";
    for (const auto& [carried, rides] : checks.paidRidesByCarried) {
        std::printf("%s%zu: %u", gap, carried, rides);
        gap = ", ";
    }
    std::printf("\n");
    if (checks.faresOverdue > 0) std::printf("fares the player gave up after half an hour: %u\n", checks.faresOverdue);
    std::printf("faults injected:\n");
    for (const FaultKindRow& row : kFaultKinds) {
        const auto k = static_cast<std::size_t>(row.kind);
        // A kind with rate 0 was not asked for and is left out. One that was asked for but has not
        // fired is still listed, with a count of 0.
        if (run.chaos.settings.rates[k] == 0.0) continue;
        // The name is printed with an explicit length because a string view need not end in a null
        // character.
        std::printf("  %-12.*s %8llu\n", static_cast<int>(row.name.size()), row.name.data(),
                    static_cast<unsigned long long>(run.chaos.injected[k]));
    }
    std::printf("violations: %zu\n", checks.violations.size());
    for (std::size_t i = 0; i < checks.violations.size() && i < kMostViolationsShown; ++i) {
        const Violation& v = checks.violations[i];
        std::printf("  frame %llu, fare %u: %s\n", static_cast<unsigned long long>(v.frame), v.fare, v.what.c_str());
    }
    if (checks.violations.size() > kMostViolationsShown) {
        std::printf("  ... and %zu more\n", checks.violations.size() - kMostViolationsShown);
    }
    if (!played.stall.empty()) {
        // Without an ended fare lastEndFrame is 0, so the frame count below covers the whole run
        // and the wording has to say so.
        const std::string since = played.ended == 0
                                      ? "the run began"
                                      : fmt::format("the last fare ended at frame {}", played.lastEndFrame);
        std::printf("stopped: no fare ended in the %llu frames (%.1f h of game time) since %s; %s\n",
                    static_cast<unsigned long long>(played.frames - played.lastEndFrame),
                    static_cast<double>(checks.gameMs - played.lastEndGameMs) / 3'600'000.0, since.c_str(),
                    played.stall.c_str());
    }
}

}  // namespace

int playSoak(SimWorld& world, ChaosRun& run, const JobListeners& job, const SoakOptions& options,
             std::string_view who) {
    // Declared before the trace, so that it is destroyed after it.
    std::ofstream traceFile;
    std::optional<FareTrace> trace;
    // The file is opened before the first frame, so a bad path costs no played run and gives its
    // own status, 2.
    if (options.tracedFare) {
        traceFile.open(options.tracePath, std::ios::binary);
        if (!traceFile) {
            fmt::print(stderr, "{}: cannot write the trace to '{}'\n", who, options.tracePath);
            return 2;
        }
        trace.emplace();
        startFareTrace(*trace, traceFile, *options.tracedFare,
                       fmt::format("seed {}, fare {} of the chaos soak at {} fps, faults {}", options.seed,
                                   *options.tracedFare, options.fps, options.faultList));
    }

    fmt::print("{}: seed {}, {} fares at {} fps, faults {}\n", who, options.seed, options.fares, options.fps,
               options.faultList);
    std::fflush(stdout);  // before the progress lines on stderr
    const Played played = playFares(world, run, job, options.fares, trace ? &*trace : nullptr);
    // The trace is finished before the report, which reads the recorder's counts further down.
    if (trace) finishFareTrace(*trace);
    // The world belongs to the caller and outlives this call, so its two command callbacks are
    // emptied once the play is over.
    world.commandAnswered = nullptr;
    world.commandUnanswered = nullptr;

    printReport(run, played);
    const std::vector<std::string_view> neverInjected = faultKindsNeverInjected(run.chaos);
    if (options.requireEveryFault) {
        for (const std::string_view kind : neverInjected) {
            std::printf("fault kind '%.*s' was never injected\n", static_cast<int>(kind.size()), kind.data());
        }
    }
    const FareVerdicts verdicts = fareVerdicts(run.checks);
    if (verdicts.violationsOutside > 0) {
        std::printf("%zu violations outside the fares ended (before the first or in the one under way)\n",
                    verdicts.violationsOutside);
    }
    std::printf("%u passed, %u failed\n", verdicts.passed, verdicts.failed);
    if (trace) {
        // A run can stall before the traced fare begins, in which case there are no recorded
        // frames to count.
        if (trace->recording) {
            std::printf("fare %u traced to %s: %d screen states, %d played frames\n", *options.tracedFare,
                        options.tracePath.c_str(), trace->recorder.statePictures, trace->recorder.played.written);
        } else {
            std::printf("fare %u never began: %s holds the map only\n", *options.tracedFare,
                        options.tracePath.c_str());
        }
    }
    std::fflush(stdout);
    const bool faultsMissed = options.requireEveryFault && !neverInjected.empty();
    // The status rests on the list of violations and not on the failed fares, so a violation that
    // belongs to no ended fare still gives 1.
    return run.checks.violations.empty() && played.stall.empty() && !faultsMissed ? 0 : 1;
}
