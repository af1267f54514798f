/*
 * Ends a ride unpaid when it can no longer be completed, and has passengers speak at random
 * intervals. Both functions work on the shared mission record and its passenger list.
 * checkRideAbort hands every loss to finishFare(false), which also empties that list.
 */
#include "taxi/abort_chatter.h"

#include "host/host_address_table.h"
#include "host/natives.h"
#include "taxi/arrival.h"
#include "taxi/job_clock.h"
#include "taxi/mission_state.h"
#include "taxi/random_engines.h"
#include "taxi/speech.h"

namespace {
constexpr std::int32_t kShortestChatterGapSeconds = 4;
constexpr std::int32_t kLongestChatterGapSeconds = 12;
constexpr std::uint32_t kLongestChatterWaitMs = kLongestChatterGapSeconds * 1000;

bool isPassengerLost(PedHandle ped) {
    return !DoesPedExist(ped) || IsPedDead(ped) || IsPedHostileToPed(ped, mission.playerPed);
}
}  // namespace

void checkRideAbort() {
    // Closing the boarding lets go of everybody who is not aboard; a ride
    // with nobody left is lost, never driven on to be paid for nothing.
    if (mission.riding && mission.passengers.empty()) {
        finishFare(false);
        return;
    }
    if (IsVehicleWrecked(mission.taxi) || IsVehicleImmobilised(mission.taxi)) {
        finishFare(false);
        return;
    }
    for (const PedHandle ped : mission.passengers) {
        if (isPassengerLost(ped)) {
            // finishFare clears mission.passengers, the list this loop is walking, so the return
            // must follow at once. One lost passenger ends the fare for all.
            finishFare(false);
            return;
        }
    }
}

void passengerChatter() {
    const std::uint32_t now = readHostTimeMs();
    if (isBefore(now, mission.nextChatterTime, kLongestChatterWaitMs)) return;
    // Must come before the speaker is drawn: an empty list would give the invalid range 0 to -1.
    if (mission.passengers.empty()) return;
    const auto last = static_cast<std::int32_t>(mission.passengers.size()) - 1;
    const PedHandle speaker = mission.passengers[static_cast<std::size_t>(drawUniform(jobRandom, 0, last))];
    const auto context = drawUniform(jobRandom, 0, static_cast<std::int32_t>(speechContexts.size()) - 1);
    sayLine(speaker, speechContexts[static_cast<std::size_t>(context)].data());
    const std::int32_t gap = drawUniform(jobRandom, kShortestChatterGapSeconds, kLongestChatterGapSeconds);
    mission.nextChatterTime = now + static_cast<std::uint32_t>(gap) * 1000u;
}
