#pragma once
// The steps of the chaos soak's checker (chaos_checks.h), one file for each
// thing they check, and the helpers they share. checkFrame runs them in the
// order they are listed.
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/soak/chaos_checks.h"
#include "sim/world/world.h"

namespace chaos_checks {

// A violation found in the current frame, counted against the fare under way.
void report(ChaosChecks& checks, std::string what);
// The job drew `text` in the frame just run.
bool drew(const SimWorld& world, std::string_view text);
const SimVehicle* vehicleOf(const SimWorld& world, VehicleHandle handle);

// Payment and revenue (check_money.cpp).
void checkPayment(ChaosChecks& checks, const SimWorld& world, const MoneyPayment& payment);
void checkRevenue(ChaosChecks& checks, const SimWorld& world);

// The ride as the world drove it (check_ride.cpp).
void noteAboard(ChaosChecks& checks, const SimWorld& world);
void followRide(ChaosChecks& checks, const SimWorld& world, std::int32_t wantedBefore);

// Fares begun and ended (check_fares.cpp).
void bookFares(ChaosChecks& checks, const SimWorld& world);

// What the job holds of the world: its peds, markers and groups
// (check_holdings.cpp).
void checkReleased(ChaosChecks& checks, const SimWorld& world);
void checkQuitLeftNothing(ChaosChecks& checks, const SimWorld& world);
void checkCounts(ChaosChecks& checks, const SimWorld& world);
void trackKeptPeds(ChaosChecks& checks, const SimWorld& world);

}  // namespace chaos_checks
