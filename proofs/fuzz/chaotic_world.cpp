// fuzz-chaotic-world: the chaos soak with the fuzzer in the place of its
// seeded draws. Each frame takes the draws of the world's faults and of the
// driver's actions from the fuzzer's bytes; the soak's independent checker
// holds the job to its promises, and a broken one stops the run.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "sim/session/job_session.h"
#include "sim/soak/chaos_run.h"
#include "taxi/tick.h"

namespace {
// At the slowest frame rate, whose frames cover the most game time.
constexpr int kMostFrames = 600;
constexpr std::uint32_t kFps = kFrameRates.front();
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    SimWorld world(input.ConsumeIntegral<std::uint32_t>());
    ChaosRun run;
    startChaosRun(run, world, everyFault(), 0, kFps);
    startJobSession(world, {input.ConsumeIntegral<std::uint32_t>(), input.ConsumeIntegral<std::uint32_t>()});
    const JobListeners job{&onFrame, &onGameStart};
    for (int frame = 0; frame < kMostFrames && input.remaining_bytes() > 0; ++frame) {
        run.chaos.random.seed(input.ConsumeIntegral<std::uint32_t>());
        playChaosFrame(run, world, job);
        if (!run.checks.violations.empty()) {
            std::fprintf(stderr, "fuzz-chaotic-world: frame %d: %s\n", frame, run.checks.violations.front().what.c_str());
            std::abort();
        }
    }
    endJobSession();
    return 0;
}
