/*
 * Wraps the host's ped commands for stopping, taking over and releasing a single ped.
 */
#include "taxi/ped_orders.h"

#include "host/natives.h"

void resetPedOrders(PedHandle ped) {
    StopPedTasks(ped);
    StopPedSecondaryTasks(ped);
    SetPedKeepsTasks(ped, false);
}

void ensurePedKept(PedHandle ped) {
    // Asking first lets callers repeat this freely, as greet and boardPassengers do for the lead.
    if (!IsPedKeptByScript(ped)) MakePedKeptByScript(ped);
}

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
