#pragma once
// Whether the player drives a taxi of their own.

// True when the player's ped drives one of the taxi models; remembers the
// answer for the vehicle so that the driver and model are asked once.
bool isDrivingTaxi();
