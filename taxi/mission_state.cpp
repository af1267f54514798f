#include "taxi/mission_state.h"

namespace {
// Built while the library loads: the trip record's constructor already asks
// the host for the day and the hour then.
MissionState missionAtLoad() {
    std::random_device device;
    MissionState loaded;
    loaded.jobRandom.seed(device());
    loaded.tipRandom.seed(device());
    return loaded;
}
}  // namespace

MissionState mission = missionAtLoad();

void resetMission(std::uint32_t jobSeed, std::uint32_t tipSeed) {
    mission = MissionState{};
    mission.jobRandom.seed(jobSeed);
    mission.tipRandom.seed(tipSeed);
}
