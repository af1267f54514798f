#pragma once
// The ride to the destination: marker, hints, the meter and arrival.
void rideFrame();
