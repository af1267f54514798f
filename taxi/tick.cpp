// Read first: the job's frame.
//
// The job keeps no state enumeration: each frame onFrame reads the record
// and runs exactly one handler, tested in this order.
//
//   state             when                                    handler              file
//   ----------------  --------------------------------------  -------------------  ----------------
//   idle              the job is not active                   start key in a taxi  job_lifecycle.cpp
//   out of the taxi   the player is not in the job's taxi     outOfTaxiFrame       out_of_taxi.cpp
//   fare result       the result screen's time has not passed showResultScreen     job_panels.cpp
//   riding            a ride to a destination is under way    rideFrame            ride.cpp
//   pickup            passengers are waiting or boarding      pickupFrame          pickup.cpp
//   searching         otherwise                               searchFrame          search.cpp
//
// The ride starts in trip_start.cpp (from the pickup), ends in fare_end.cpp
// (paid, lost or abandoned) and is cut short by ride_abort.cpp; the fare and
// its review are trip.h. Nothing draws or acts while the host says the
// player is not active.
#include "taxi/tick.h"

#include "host/host_address_table.h"
#include "host/natives.h"
#include "taxi/job_clock.h"
#include "taxi/job_lifecycle.h"
#include "taxi/job_panels.h"
#include "taxi/keys.h"
#include "taxi/mission_state.h"
#include "taxi/out_of_taxi.h"
#include "taxi/pickup.h"
#include "taxi/ride.h"
#include "taxi/search.h"
#include "taxi/taxi_check.h"

void onFrame() {
    if (!IsPlayerActive(GetPlayerHandle(GetPlayerIndex()))) return;

    if (!mission.active) {
        if (!IsKeyPressed(kStartKey)) return;
        if (!isDrivingTaxi()) return;
        startJob();
        return;
    }

    if (!IsPedInVehicle(mission.playerPed, mission.taxi)) {
        outOfTaxiFrame();
        return;
    }

    const std::uint32_t now = readHostTimeMs();
    if (isBefore(now, mission.resultUntil, static_cast<std::uint32_t>(mission.settings.resultShowMs))) {
        showResultScreen();
    } else if (mission.riding) {
        rideFrame();
    } else if (!mission.passengers.empty()) {
        pickupFrame();
    } else {
        searchFrame();
    }
}

void onGameStart() {
    mission.dayTotals = DayTotals{};
    GetPlayerPed(GetPlayerIndex(), &mission.playerPed);
}
