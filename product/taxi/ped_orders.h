#pragma once
// The small ped routines that the search, the pickup and the fare's end share.
#include "host/host_types.h"

// Stops whatever the ped was doing before it gets new orders.
void resetPedOrders(PedHandle ped);
// Takes the ped over for the job unless it already is.
void ensurePedKept(PedHandle ped);
// Lets a ped go: a living one is reset first (and, with keepBeforeReset,
// taken over before that), and every existing one is released through the
// address of a copy of its handle. A ped that no longer exists is skipped.
void letPedGo(PedHandle ped, bool keepBeforeReset);
