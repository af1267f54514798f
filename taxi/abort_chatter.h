#pragma once
// Ending a fare unpaid when the taxi or a passenger is lost, and the
// passengers' random lines during the ride.
void checkRideAbort();
void passengerChatter();
