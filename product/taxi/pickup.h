#pragma once
// Bringing the taxi to the waiting passengers and getting them in.
void pickupFrame();
// Orders every waiting passenger into a free seat; seat 0 is the last choice.
void boardPassengers();
// Once the taxi has left the pickup spot, or at the latest when the ride
// arrives: charge for who is aboard and let everybody else go.
void closeBoarding();
