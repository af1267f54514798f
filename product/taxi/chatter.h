#pragma once
// The passengers' random lines during the ride.
void passengerChatter();
