// `voruvoz-sim soak`: thousands of fares played by the autopilot on a chaotic
// host, every frame checked against the job's promises.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "sim/session/job_session.h"
#include "sim/soak/chaos_run.h"
#include "sim/soak/fare_trace.h"
#include "sim/soak/run_state.h"
#include "sim/world/world.h"
#include "tools/voruvoz_sim/commands.h"
#include "tools/voruvoz_sim/options.h"
#include "tools/voruvoz_sim/progress.h"

namespace {

constexpr std::string_view kSoakCommand = "soak";
constexpr std::uint32_t kMostFaresDefault = 1000;
// The soak gives up when this much game time passes without a fare ending:
// four times as long as the player lets a fare drag on before leaving it.
constexpr std::uint64_t kMostGameMsPerFare = 2 * 3'600'000;
constexpr std::size_t kMostViolationsShown = 50;

void printReport(const ChaosRun& run, std::uint64_t frames, std::uint64_t gameMs, double seconds) {
    const ChaosChecks& checks = run.checks;
    std::printf("played %llu frames, %.1f h of game time, in %.1f s\n", static_cast<unsigned long long>(frames),
                static_cast<double>(gameMs) / 3'600'000.0, seconds);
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
        if (run.chaos.settings.rates[k] == 0.0) continue;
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
}

}  // namespace

int runSoakCommand(int argc, char** argv) {
    std::uint32_t seed = 1;
    std::uint32_t fares = kMostFaresDefault;
    std::uint32_t fps = kDefaultFrameRate;
    std::string faultList = "all";
    bool requireEveryFault = false;
    std::optional<std::uint32_t> tracedFare;
    std::string_view tracePath;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--require-every-fault") {
            requireEveryFault = true;
        } else if (arg == "--seed") {
            if (!numberOption(kSoakCommand, argc, argv, i, seed)) return 2;
        } else if (arg == "--fares") {
            if (!numberOption(kSoakCommand, argc, argv, i, fares)) return 2;
        } else if (arg == "--fps") {
            if (!fpsOption(kSoakCommand, argc, argv, i, fps)) return 2;
        } else if (arg == "--trace-fare") {
            std::uint32_t fare = 0;
            if (!numberOption(kSoakCommand, argc, argv, i, fare)) return 2;
            if (i + 1 >= argc) {
                optionError(kSoakCommand, "--trace-fare needs a file after the fare");
                return 2;
            }
            tracePath = argv[++i];
            tracedFare = fare;
        } else if (arg == "--faults") {
            std::string_view list;
            if (!optionValue(kSoakCommand, argc, argv, i, list)) return 2;
            faultList = list;
        } else {
            unknownOption(kSoakCommand, argv[i]);
            return 2;
        }
    }
    std::string error;
    const std::optional<ChaosSettings> faults = parseFaults(faultList, error);
    if (!faults) {
        optionError(kSoakCommand, "--faults: " + error);
        return 2;
    }

    if (tracedFare && (*tracedFare == 0 || *tracedFare > fares)) {
        optionError(kSoakCommand, fmt::format("--trace-fare takes a fare from 1 to the {} played, not {}", fares,
                                              *tracedFare));
        return 2;
    }
    std::ofstream traceFile;
    std::optional<FareTrace> trace;
    if (tracedFare) {
        traceFile.open(std::string(tracePath), std::ios::binary);
        if (!traceFile) {
            optionError(kSoakCommand, fmt::format("cannot write the trace to '{}'", tracePath));
            return 2;
        }
        trace.emplace();
        startFareTrace(*trace, traceFile, *tracedFare,
                       fmt::format("seed {}, fare {} of the chaos soak at {} fps, faults {}", seed, *tracedFare, fps,
                                   faultList));
    }

    SimWorld world(seed);
    ChaosRun run;
    startChaosRun(run, world, *faults, seed + 2, fps);
    startJobSession(world, {seed, seed + 1});
    const JobListeners job{runJobFrame, runGameStart};

    std::printf("voruvoz-sim soak: seed %u, %u fares at %u fps, faults %s\n", seed, fares, fps, faultList.c_str());
    std::fflush(stdout);  // before the progress lines on stderr
    const auto began = std::chrono::steady_clock::now();
    std::uint64_t frames = 0;
    std::uint64_t lastEndFrame = 0;
    std::uint64_t lastEndGameMs = 0;
    std::uint32_t ended = 0;
    std::string stall;  // the run's state when it stalled
    Progress progress = startProgress("fares", fares);
    while (ended < fares || (trace && !trace->over)) {
        runChaosFrame(run, world, job);
        if (trace) traceChaosFrame(*trace, run, world);
        reactToChaosFrame(run, world);
        ++frames;
        if (faresEnded(run.checks) != ended) {
            ended = faresEnded(run.checks);
            lastEndFrame = frames;
            lastEndGameMs = run.checks.gameMs;
            showProgress(progress, ended, fmt::format("{} violations", run.checks.violations.size()));
        } else if (run.checks.gameMs - lastEndGameMs > kMostGameMsPerFare) {
            stall = describeRunState(run, world);
            break;
        }
    }
    endProgress(progress);
    if (trace) finishFareTrace(*trace);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    endJobSession();
    world.commandAnswered = nullptr;
    world.commandUnanswered = nullptr;

    printReport(run, frames, run.checks.gameMs, seconds);
    if (!stall.empty()) {
        const std::string since =
            ended == 0 ? "the run began" : fmt::format("the last fare ended at frame {}", lastEndFrame);
        std::printf("stopped: no fare ended in the %llu frames (%.1f h of game time) since %s; %s\n",
                    static_cast<unsigned long long>(frames - lastEndFrame),
                    static_cast<double>(run.checks.gameMs - lastEndGameMs) / 3'600'000.0, since.c_str(), stall.c_str());
    }
    const std::vector<std::string_view> neverInjected = faultKindsNeverInjected(run.chaos);
    if (requireEveryFault) {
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
        if (trace->recording) {
            std::printf("fare %u traced to %.*s: %d screen states, %d played frames\n", *tracedFare,
                        static_cast<int>(tracePath.size()), tracePath.data(), trace->recorder.statePictures,
                        trace->recorder.played.written);
        } else {
            std::printf("fare %u never began: %.*s holds the map only\n", *tracedFare,
                        static_cast<int>(tracePath.size()), tracePath.data());
        }
    }
    const bool faultsMissed = requireEveryFault && !neverInjected.empty();
    return run.checks.violations.empty() && stall.empty() && !faultsMissed ? 0 : 1;
}
