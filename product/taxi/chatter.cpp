/*
 * Lets one randomly drawn passenger speak one randomly drawn line once the chatter deadline has
 * passed, then sets the next deadline.
 */
#include "taxi/chatter.h"

#include "host/host_address_table.h"
#include "taxi/job_clock.h"
#include "taxi/mission_state.h"
#include "taxi/speech.h"
#include "taxi/uniform_draw.h"

void passengerChatter() {
    const std::uint32_t now = readHostTimeMs();
    const std::uint32_t longestWaitMs =
        static_cast<std::uint32_t>(mission.settings.chatterGapMaxSeconds) * kMsPerSecond;
    // The longest gap is passed as the bound, so a deadline stranded far ahead by a clock jump
    // counts as passed.
    if (isBefore(now, mission.nextChatterTime, longestWaitMs)) return;
    // An empty list would make `last` below -1, an invalid range to draw from.
    if (mission.passengers.empty()) return;
    const auto last = static_cast<std::int32_t>(mission.passengers.size()) - 1;
    const PedHandle speaker = mission.passengers[static_cast<std::size_t>(drawUniform(mission.jobRandom, 0, last))];
    const auto context = drawUniform(mission.jobRandom, 0, static_cast<std::int32_t>(speechContexts.size()) - 1);
    sayLine(speaker, speechContexts[static_cast<std::size_t>(context)].data());
    // The gap is drawn in whole seconds: 7 puts the deadline at now + 7000 ms.
    const std::int32_t gap =
        drawUniform(mission.jobRandom, mission.settings.chatterGapMinSeconds, mission.settings.chatterGapMaxSeconds);
    mission.nextChatterTime = now + static_cast<std::uint32_t>(gap) * kMsPerSecond;
}
