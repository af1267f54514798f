#include "taxi/mission_state.h"

// Built while the library loads: the trip record's constructor already asks
// the host for the day and the hour then, and reads the settings built
// before it.
MissionState mission;

namespace {
// Then the engines take a seed each from the platform's random device.
bool seedEnginesFromDevice() {
    std::random_device device;
    mission.jobRandom.seed(device());
    mission.tipRandom.seed(device());
    return true;
}
const bool enginesSeeded = seedEnginesFromDevice();
}  // namespace

void resetMission(std::uint32_t jobSeed, std::uint32_t tipSeed) {
    mission = MissionState{};
    mission.jobRandom.seed(jobSeed);
    mission.tipRandom.seed(tipSeed);
}
