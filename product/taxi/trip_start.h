#pragma once
// Turns a pickup into a ride: draws, names and marks a destination.
void startTrip();
