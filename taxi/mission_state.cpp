#include "taxi/mission_state.h"

#include <memory>

namespace {
// Room for a full taxi's passengers and a few left-behind companions, so that
// accepting passengers does not allocate during play.
constexpr std::size_t kPassengerCapacity = 8;
}  // namespace

MissionState::MissionState() { passengers.reserve(kPassengerCapacity); }

MissionState mission;

void restoreMissionDefaults() {
    std::destroy_at(&mission);
    std::construct_at(&mission);
}
