/*
 * Settles a fare and lets its passengers go. A paid fare is reviewed, charged and added to the
 * day's totals, while a lost one is recomputed for nobody; both then share the same clearing up
 * and start the result time. Giving up waiting passengers clears the list and markers without
 * settling anything.
 */
#include "taxi/fare_end.h"

#include "host/host_address_table.h"
#include "host/natives.h"
#include "taxi/mission_state.h"
#include "taxi/ped_orders.h"
#include "taxi/speech.h"

void finishFare(bool paid) {
    Trip& trip = mission.trip;
    if (paid) {
        trip.review.evaluate(mission.settings, mission.tipRandom);
        trip.updateFare(mission.settings);
        AddPlayerMoney(GetPlayerIndex(), trip.payout());
        // front() reads slot 0 even when the list is empty, so emptiness is tested first.
        if (!mission.passengers.empty() && DoesPedExist(mission.passengers.front())) {
            sayLine(mission.passengers.front(), kThanksContext);
        }
        recordDayTotals();
    } else {
        // Fares are charged per passenger, so the count must be zeroed before the update.
        trip.passengerCount = 0;
        trip.updateFare(mission.settings);
    }
    for (const PedHandle ped : mission.passengers) letPedGo(ped, true);
    mission.passengers.clear();
    mission.riding = false;
    mission.resultUntil = readHostTimeMs() + static_cast<std::uint32_t>(mission.settings.resultShowMs);
    RemoveBlip(mission.destinationBlip);
}

void recordDayTotals() {
    const Trip& trip = mission.trip;
    DayTotals& day = mission.dayTotals;
    day.fares += 1;
    day.passengers += static_cast<std::int32_t>(trip.passengerCount);
    day.tips += trip.review.tip;
    day.revenue += static_cast<float>(trip.payout());
    day.miles += trip.distanceMetres / kMetresPerMile;
}

void releasePassengers() {
    for (const PedHandle ped : mission.passengers) letPedGo(ped, false);
    mission.passengers.clear();
    RemoveBlip(mission.searchBlip);
    RemoveBlip(mission.destinationBlip);
}
