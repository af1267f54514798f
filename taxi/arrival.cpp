/*
 * Settles a fare, lets the passengers go and closes the job. finishFare is the common path for
 * paid and lost fares, and quitJob goes through it before making the job inactive.
 * releasePassengers gives up the passengers without touching the fare or the result screen's time.
 */
#include "taxi/arrival.h"

#include "host/host_address_table.h"
#include "host/natives.h"
#include "taxi/mission_state.h"
#include "taxi/search.h"
#include "taxi/speech.h"

namespace {
// Lets one ped go: a living one is reset first, and every existing one is
// released through the address of a copy of its handle.
void letPedGo(PedHandle ped, bool keepBeforeReset) {
    if (!DoesPedExist(ped)) return;
    if (!IsPedDead(ped)) {
        if (keepBeforeReset) ensurePedKept(ped);
        ClearPedOrders(ped);
        ClearPedState(ped);
    }
    PedHandle copy = ped;
    ReleasePed(&copy);
}
}  // namespace

void finishFare(bool paid) {
    Trip& trip = mission.trip;
    if (paid) {
        // The order matters: evaluate draws the tip and updateFare the total, and payout needs
        // both. The thanks come before the passengers are released below.
        trip.review.evaluate();
        trip.updateFare();
        AddPlayerMoney(GetPlayerIndex(), trip.payout());
        if (!mission.passengers.empty() && DoesPedExist(mission.passengers.front())) {
            sayLine(mission.passengers.front(), kThanksContext);
        }
        recordDayTotals();
    } else {
        // With no passengers every amount is multiplied by zero, so the total drops to 0, which
        // drawResult shows as a lost fare.
        trip.passengerCount = 0;
        trip.updateFare();
    }
    for (const PedHandle ped : mission.passengers) letPedGo(ped, true);
    mission.passengers.clear();
    mission.riding = false;
    mission.resultUntil = readHostTimeMs() + static_cast<std::uint32_t>(mission.resultShowMs);
    RemoveBlip(mission.destinationBlip);
}

void recordDayTotals() {
    const Trip& trip = mission.trip;
    DayTotals& day = mission.dayTotals;
    day.fares += 1;
    day.passengers += static_cast<std::int32_t>(trip.passengerCount);
    day.tips += trip.review.tip;
    // The payout already contains the tip, so tips are a part of revenue: a $12 fare with a $3 tip
    // adds 15 here and 3 to tips.
    day.revenue += static_cast<float>(trip.payout());
    day.miles += trip.distanceMetres / kMetresPerMile;
}

void releasePassengers() {
    for (const PedHandle ped : mission.passengers) letPedGo(ped, false);
    mission.passengers.clear();
    RemoveBlip(mission.searchBlip);
    RemoveBlip(mission.destinationBlip);
}

void quitJob() {
    finishFare(false);
    mission.active = false;
    RemoveBlip(mission.destinationBlip);
    RemoveBlip(mission.searchBlip);
    if (DoesGroupExist(mission.passengerGroup)) RemoveGroup(mission.passengerGroup);
}
