// Read first: the job's frame.
//
// Each frame onFrame runs exactly one handler, chosen by the job's phase
// (job_phase.h, which lists them with their files). The ride starts in
// trip_start.cpp (from the pickup), ends in fare_end.cpp (paid, lost or
// abandoned) and is cut short by ride_abort.cpp; the fare and its review are
// trip.h. Nothing draws or acts while the host says the player is not
// active.
#include "taxi/tick.h"

#include "host/natives.h"
#include "taxi/job_lifecycle.h"
#include "taxi/job_panels.h"
#include "taxi/job_phase.h"
#include "taxi/keys.h"
#include "taxi/mission_state.h"
#include "taxi/out_of_taxi.h"
#include "taxi/pickup.h"
#include "taxi/ride.h"
#include "taxi/search.h"
#include "taxi/taxi_check.h"

void onFrame() {
    if (!IsPlayerActive(GetPlayerHandle(GetPlayerIndex()))) return;

    switch (phaseOf(mission)) {
    case JobPhase::idle:
        if (IsKeyPressed(kStartKey) && isDrivingTaxi()) startJob();
        return;
    case JobPhase::outOfTaxi: outOfTaxiFrame(); return;
    case JobPhase::fareResult: showResultScreen(); return;
    case JobPhase::riding: rideFrame(); return;
    case JobPhase::pickup: pickupFrame(); return;
    case JobPhase::searching: searchFrame(); return;
    }
}

void onGameStart() {
    mission.dayTotals = DayTotals{};
    GetPlayerPed(GetPlayerIndex(), &mission.playerPed);
}
