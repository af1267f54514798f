// The money the job moves, held to the rules a player of the job is told
// (sim/play/job_facts.h): a payment arrives only where and when a ride ends,
// once, within the least and the largest the fare rules give for the ride as
// the world drove it and the meter read it; and the revenue the result panel
// shows is the money paid since the game started.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "sim/play/job_facts.h"
#include "sim/soak/check_steps.h"
#include "sim/world/ground.h"

namespace chaos_checks {
namespace {

using namespace fare_rules;

// Room below the least fare, so that sums equal but for their last bits do
// not round to different dollars.
constexpr float kLeastFareRoom = 0.01f;

std::int32_t truncated(double value) {
    if (!(std::fabs(value) < 2147483647.0)) return value > 0 ? std::numeric_limits<std::int32_t>::max() : 0;
    return static_cast<std::int32_t>(value);
}

struct LargestPayout {
    float fare = 0.0f;
    std::int32_t fareRounded = 0;  // the fare part of the payout
    std::int32_t tip = 0;
    std::int32_t payout = 0;
};

// The largest payout the fare rules allow for the ride as the world drove it.
LargestPayout largestPayout(const RideRecord& ride) {
    const float n = static_cast<float>(ride.carried.size());
    const float distanceFare =
        static_cast<float>(ride.meteredMetres / kMetresPerMile * kFifthsPerMile) * kPerFifthMile * n;
    const float slowFare = static_cast<float>(ride.meteredMs) / 1000.0f / kSlowSecondsPerCharge * kPerSlowCharge * n;
    const float fare = n * kFlagDrop + n * kLargestSurcharge + distanceFare + slowFare;

    float score = 0.0f;
    for (const float part : kBestFixedParts) score += part;
    const float route = ride.destination ? distance2D(ride.start, *ride.destination) : 0.0f;
    score += static_cast<float>(truncated(route / kAllowedSpeed) / kSecondsPerTimePoint);
    score += static_cast<float>(truncated(route / kMetresPerDistancePoint));
    score += static_cast<float>(ride.wantedShed * kPointsPerWantedLevel);
    const std::int32_t tip = std::max(truncated(score), 0);
    return {fare, truncated(std::roundf(fare)), tip, truncated(std::roundf(fare) + static_cast<float>(tip))};
}

struct LeastFare {
    float fare = 0.0f;
    std::int32_t fareRounded = 0;  // the least fare part of the payout
    std::int32_t passengers = 0;
};

// The least fare the rules give for the ride as the meter read it: the
// passengers aboard when the boarding closed (the lead alone when it never
// closed), no surcharge, the distance and slow traffic from the speeds read.
LeastFare leastFare(const RideRecord& ride) {
    const std::int32_t passengers = ride.chargedPassengers.value_or(1);
    const float n = static_cast<float>(passengers);
    const float distanceFare =
        static_cast<float>(ride.leastMetres / kMetresPerMile * kFifthsPerMile) * kPerFifthMile * n;
    const float slowFare = static_cast<float>(ride.leastSlowMs) / 1000.0f / kSlowSecondsPerCharge * kPerSlowCharge * n;
    const float fare = n * kFlagDrop + distanceFare + slowFare;
    return {fare, std::max(truncated(std::roundf(fare - kLeastFareRoom)), 0), passengers};
}

// The fare meter as drawn this frame, for the context of a payment.
std::string meterShown(const SimWorld& world) {
    constexpr float kMeterRight = 0.25f;
    constexpr float kMeterBottom = 0.2f;
    std::string shown;
    for (const DrawnText& text : world.drawnTexts) {
        if (text.x < kMeterRight && text.y < kMeterBottom) shown += (shown.empty() ? "" : " ") + text.text;
    }
    return shown;
}

// The tip as the fare meter shows it in the frame of the payment, on its
// "+$N" line; 0 when the meter is drawn without one; unknown when the host
// drew no meter.
std::optional<std::int32_t> shownTip(const SimWorld& world) {
    bool meterDrawn = false;
    for (const DrawnText& text : world.drawnTexts) {
        if (text.text == screen::kFareLabel) meterDrawn = true;
        if (text.text.starts_with(screen::kTipPrefix)) return std::atoi(text.text.c_str() + screen::kTipPrefix.size());
    }
    return meterDrawn ? std::optional<std::int32_t>(0) : std::nullopt;
}

std::optional<double> shownRevenue(const SimWorld& world) {
    const auto& texts = world.drawnTexts;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        if (texts[i].text != screen::kRevenueLabel || std::fabs(texts[i].x - screen::kResultLabelX) > 1e-4f) continue;
        const std::string& value = texts[i + 1].text;
        if (value.empty() || value[0] != '$') return std::nullopt;
        return std::strtod(value.c_str() + 1, nullptr);
    }
    return std::nullopt;
}

}  // namespace

void checkPayment(ChaosChecks& checks, const SimWorld& world, const MoneyPayment& payment) {
    checks.paidSinceGameStart += payment.amount;
    if (!checks.ride) {
        report(checks, fmt::format("${} paid outside any ride", payment.amount));
        return;
    }
    RideRecord& ride = *checks.ride;
    if (ride.paid) {
        report(checks, fmt::format("${} paid a second time for one ride", payment.amount));
        return;
    }
    ride.paid = true;
    ++checks.paidRidesByCarried[ride.carried.size()];
    const SimVehicle* taxi = vehicleOf(world, checks.taxi);
    if (taxi == nullptr) {
        report(checks, fmt::format("${} paid with no taxi in the world", payment.amount));
        return;
    }
    if (!(std::fabs(taxi->speed) < kStandingSpeed)) {
        report(checks, fmt::format("${} paid while the taxi moves at {:.2f} m/s", payment.amount, taxi->speed));
    }
    std::optional<Vec3> destination = ride.destination;
    if (!destination && !world.drawnMarkers.empty()) destination = world.drawnMarkers.back().position;
    if (destination && !(distance2D(taxi->position, *destination) < kArrivalRadius)) {
        report(checks, fmt::format("${} paid {:.1f} m from the destination marker", payment.amount,
                                   distance2D(taxi->position, *destination)));
    }
    if (ride.carried.empty()) {
        report(checks, fmt::format("${} paid for a ride that carried nobody (the meter shows: {})", payment.amount,
                                   meterShown(world)));
    }
    // With the tip known from the meter, the fare and the tip are held to
    // their own limits: a fare charged for a passenger too many must not
    // hide in the room a smaller tip leaves.
    const LargestPayout largest = largestPayout(ride);
    const std::optional<std::int32_t> tip = shownTip(world);
    const bool tipTooLarge = tip && (*tip < 0 || *tip > largest.tip);
    const bool fareTooLarge = tip && std::int64_t{payment.amount} - *tip > largest.fareRounded;
    if (payment.amount < 0 || payment.amount > largest.payout || tipTooLarge || fareTooLarge) {
        report(checks, fmt::format("${} paid where the rules allow $0 to ${} (fare ${:.2f} for {} carried, "
                                   "{:.0f} m, {} s, tip ${} for a {:.0f} m route; the meter shows: {})",
                                   payment.amount, largest.payout, largest.fare, ride.carried.size(),
                                   ride.meteredMetres, ride.meteredMs / 1000, largest.tip,
                                   ride.destination ? distance2D(ride.start, *ride.destination) : 0.0f,
                                   meterShown(world)));
    }
    const LeastFare least = leastFare(ride);
    if (std::int64_t{payment.amount} - tip.value_or(0) < least.fareRounded) {
        report(checks, fmt::format("${} paid where the rules give at least ${}{} (fare ${:.2f} for {} aboard, "
                                   "{:.0f} m and {} s in slow traffic at the speeds read; the meter shows: {})",
                                   payment.amount, least.fareRounded, tip ? fmt::format(" + the tip ${}", *tip) : "",
                                   least.fare, least.passengers, ride.leastMetres, ride.leastSlowMs / 1000,
                                   meterShown(world)));
    }
}

void checkRevenue(ChaosChecks& checks, const SimWorld& world) {
    checks.revenueNotPaid += checks.asked.moneySentAstray;
    if (checks.asked.paymentUnanswered) checks.revenueUnknown = true;
    const std::optional<double> shown = shownRevenue(world);
    if (!shown || checks.revenueMismatched) return;
    const double paid = static_cast<double>(checks.paidSinceGameStart);
    if (checks.revenueUnknown) {
        checks.revenueNotPaid = *shown - paid;
        checks.revenueUnknown = false;
        return;
    }
    const double expected = paid + checks.revenueNotPaid;
    if (std::fabs(*shown - expected) > 0.005) {
        report(checks, fmt::format("the result panel shows revenue ${:.2f}, the money paid since the game "
                                   "started is ${:.2f}",
                                   *shown, expected));
        checks.revenueMismatched = true;
    }
}

}  // namespace chaos_checks
