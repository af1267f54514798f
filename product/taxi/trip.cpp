#include "taxi/trip.h"

#include <cmath>

#include "host/host_address_table.h"
#include "host/natives.h"
#include "taxi/job_clock.h"
#include "taxi/numeric.h"

namespace {
constexpr double kFifthsPerMile = 5.0;  // farePerFifthMile is charged by the fifth of a mile
}  // namespace

Trip::Trip(std::uint32_t passengers, const MissionSettings& rules) : passengerCount(passengers) {
    const std::int32_t day = GetDayOfWeek();
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    GetTimeOfDay(&hour, &minute);
    weekday = day <= rules.lastWeekday && hour >= rules.rushHourFirst && hour <= rules.rushHourLast;
    night = hour < rules.dayStartsAt || hour >= rules.nightStartsAt;
}

void Trip::updateFare(const MissionSettings& rates) {
    const float n = static_cast<float>(passengerCount);
    baseFare = n * rates.baseFarePerPassenger;
    if (weekday) weekdaySurcharge = n * rates.weekdaySurchargePerPassenger;
    if (night) nightSurcharge = n * rates.nightSurchargePerPassenger;
    distanceFare = static_cast<float>(distanceMetres / kMetresPerMile * kFifthsPerMile) * rates.farePerFifthMile * n;
    slowTrafficFare = static_cast<float>(slowTrafficMs) / static_cast<float>(kMsPerSecond) /
                      rates.slowTrafficSecondsPerCharge * rates.farePerSlowTrafficCharge * n;
    total = baseFare + weekdaySurcharge + nightSurcharge + distanceFare + slowTrafficFare;
    review.trackWanted();
}

std::int32_t Trip::payout() const {
    // Summed in single precision like the meter; a fare beyond the int range
    // (only a broken host could meter one) is paid as the largest amount, not
    // as whatever an out-of-range conversion yields.
    const float amount = std::roundf(total) + static_cast<float>(review.tip);
    return truncateToInt(amount);
}
