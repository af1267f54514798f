/*
 * Lets a randomly chosen passenger say a randomly chosen line, then sets the time before which
 * nobody speaks again. The speaker, the line and the gap are drawn in that order from one engine,
 * so reordering them changes what a given seed produces.
 */
#include "taxi/chatter.h"

#include "host/host_address_table.h"
#include "taxi/job_clock.h"
#include "taxi/mission_state.h"
#include "taxi/speech.h"
#include "taxi/uniform_draw.h"

namespace {
constexpr std::int32_t kShortestChatterGapSeconds = 4;
constexpr std::int32_t kLongestChatterGapSeconds = 12;
// Derived from the longest gap, 12 s or 12000 ms, so the wait given to isBefore covers every gap
// drawn below.
constexpr std::uint32_t kLongestChatterWaitMs = kLongestChatterGapSeconds * 1000;
}  // namespace

void passengerChatter() {
    const std::uint32_t now = readHostTimeMs();
    if (isBefore(now, mission.nextChatterTime, kLongestChatterWaitMs)) return;
    if (mission.passengers.empty()) return;
    const auto last = static_cast<std::int32_t>(mission.passengers.size()) - 1;
    const PedHandle speaker = mission.passengers[static_cast<std::size_t>(drawUniform(mission.jobRandom, 0, last))];
    const auto context = drawUniform(mission.jobRandom, 0, static_cast<std::int32_t>(speechContexts.size()) - 1);
    sayLine(speaker, speechContexts[static_cast<std::size_t>(context)].data());
    const std::int32_t gap = drawUniform(mission.jobRandom, kShortestChatterGapSeconds, kLongestChatterGapSeconds);
    mission.nextChatterTime = now + static_cast<std::uint32_t>(gap) * 1000u;
}
