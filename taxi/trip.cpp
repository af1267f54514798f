/*
 * Meters a fare. The constructor fixes the surcharge flags from the host's clock, updateFare turns
 * the distance and slow time gathered so far into amounts, and payout adds the tip. Amounts are
 * recomputed from the running readings, so repeated calls do not add up.
 */
#include "taxi/trip.h"

#include <cmath>

#include "host/host_address_table.h"
#include "host/natives.h"
#include "taxi/numeric.h"

namespace {
constexpr float kBaseFarePerPassenger = 2.5f;
constexpr float kWeekdaySurchargePerPassenger = 1.0f;
constexpr float kNightSurchargePerPassenger = 0.5f;
constexpr double kFifthsPerMile = 5.0;
constexpr float kFarePerFifthMile = 0.4f;
constexpr float kSlowTrafficSecondsPerCharge = 120.0f;
constexpr float kFarePerSlowTrafficCharge = 0.4f;
constexpr std::int32_t kLastWeekdayValue = 5;
constexpr std::int32_t kRushHourFirst = 16;
constexpr std::int32_t kRushHourLast = 19;
constexpr std::int32_t kDayStartsAt = 6;
constexpr std::int32_t kNightStartsAt = 20;
}  // namespace

Trip::Trip(std::uint32_t passengers) : passengerCount(passengers) {
    const std::int32_t day = GetDayOfWeek();
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    GetTimeOfDay(&hour, &minute);
    // The last hour counts in full, so this covers 16:00 to 19:59.
    weekday = day <= kLastWeekdayValue && hour >= kRushHourFirst && hour <= kRushHourLast;
    night = hour < kDayStartsAt || hour >= kNightStartsAt;
}

void Trip::updateFare() {
    const float n = static_cast<float>(passengerCount);
    baseFare = n * kBaseFarePerPassenger;
    if (weekday) weekdaySurcharge = n * kWeekdaySurchargePerPassenger;
    if (night) nightSurcharge = n * kNightSurchargePerPassenger;
    // Fifths of a mile are charged in proportion, not in whole steps: one mile is 5 fifths, or
    // $2.00 for each passenger.
    distanceFare = static_cast<float>(distanceMetres / kMetresPerMile * kFifthsPerMile) * kFarePerFifthMile * n;
    // A minute of slow traffic is half a charge, $0.20 for each passenger.
    slowTrafficFare =
        static_cast<float>(slowTrafficMs) / 1000.0f / kSlowTrafficSecondsPerCharge * kFarePerSlowTrafficCharge * n;
    total = baseFare + weekdaySurcharge + nightSurcharge + distanceFare + slowTrafficFare;
    review.trackWanted();
}

std::int32_t Trip::payout() const {
    // Summed in single precision like the meter; a fare beyond the int range
    // (only a broken host could meter one) is paid as the largest amount, not
    // as whatever an out-of-range conversion yields.
    const float amount = std::roundf(total) + static_cast<float>(review.tip);
    // A total of 12.50 rounds to 13, and a tip of 3 makes 16.
    return truncateToInt(amount);
}
