#pragma once
// Bringing the taxi to the waiting passengers and getting them in.
#include <cstdint>

// Passenger seats the job will ask about; a host reporting more is taken at
// this many (no real vehicle has more, and the seat list lives on the stack).
inline constexpr std::int32_t kMostPassengerSeats = 16;

void pickupFrame();
// Orders every waiting passenger into a free seat; seat 0 is the last choice.
void boardPassengers();
// Once the taxi has left the pickup spot: charge for who is aboard and let
// everybody else go.
void closeBoarding();
