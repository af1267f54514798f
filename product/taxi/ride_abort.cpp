#include "taxi/ride_abort.h"

#include "host/natives.h"
#include "taxi/fare_end.h"
#include "taxi/mission_state.h"

namespace {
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
            finishFare(false);
            return;
        }
    }
}
