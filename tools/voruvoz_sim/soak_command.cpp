// `voruvoz-sim soak`: thousands of fares played by the autopilot on a chaotic
// host, every frame checked against the job's promises, with the job linked
// into the program.
#include <string>
#include <string_view>

#include "sim/session/job_session.h"
#include "sim/soak/chaos_run.h"
#include "sim/soak/soak_options.h"
#include "sim/soak/soak_play.h"
#include "sim/world/world.h"
#include "voruvoz_sim/commands.h"
#include "voruvoz_sim/options.h"

namespace {
constexpr std::string_view kSoakCommand = "soak";
}  // namespace

int runSoakCommand(int argc, char** argv) {
    SoakOptions options;
    if (std::string error; !parseSoakOptions(argc, argv, options, error)) {
        optionError(kSoakCommand, error);
        return 2;
    }
    SimWorld world(options.seed);
    ChaosRun run;
    startChaosRun(run, world, options.faults, options.seed + 2, options.fps);
    startJobSession(world, {options.seed, options.seed + 1});
    const int status = playSoak(world, run, {runJobFrame, runGameStart}, options, "voruvoz-sim soak");
    endJobSession();
    return status;
}
