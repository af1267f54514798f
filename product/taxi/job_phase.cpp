/*
 * Derives the phase afresh on each call from the first test that holds, storing nothing.
 */
#include "taxi/job_phase.h"

#include "host/host_address_table.h"
#include "host/natives.h"
#include "taxi/job_clock.h"

JobPhase phaseOf(const MissionState& state) {
    if (!state.active) return JobPhase::idle;
    if (!IsPedInVehicle(state.playerPed, state.taxi)) return JobPhase::outOfTaxi;
    // finishFare sets this deadline resultShowMs ahead, so the same setting bounds the wait.
    if (isBefore(readHostTimeMs(), state.resultUntil, static_cast<std::uint32_t>(state.settings.resultShowMs))) {
        return JobPhase::fareResult;
    }
    if (state.riding) return JobPhase::riding;
    if (!state.passengers.empty()) return JobPhase::pickup;
    return JobPhase::searching;
}
