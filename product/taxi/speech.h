#pragma once
// Passenger speech: the host voices a line of a named speech context.
#include <array>
#include <string_view>

#include "host/host_types.h"

extern const std::array<std::string_view, 27> speechContexts;

inline constexpr const char* kGreetingContext = "GENERIC_HI";
inline constexpr const char* kTripStartContext = "BLOCKED_VEHICLE";
inline constexpr const char* kThanksContext = "THANKS";

// The ped says a line of the context. Existence is the caller's test.
void sayLine(PedHandle ped, const char* context);
