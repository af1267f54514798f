#pragma once
// What a player of the taxi job knows of it from outside: the keys it reads,
// the lines it draws and where, and the fare rules it tells. Restated here on
// purpose and independent of taxi/ (never include it): the simulated player
// and the soak's checker judge the job by these facts, so a change to the job
// that breaks one shows up as a failure instead of being followed silently.
#include <array>
#include <cstdint>
#include <string_view>

namespace keys {
inline constexpr std::int32_t kStart = 18;  // E: starts the job in a taxi; read only while the job is idle
inline constexpr std::int32_t kQuit = 14;   // Backspace: quits the search, gives up the waiting, drops a ride
}  // namespace keys

namespace screen {
inline constexpr std::string_view kTitle = "Revi Voruvoz";
inline constexpr std::string_view kSearchHint = "Looking for passengers";
inline constexpr std::string_view kDriveToPassengerHint = "Pick up the passenger";
inline constexpr std::string_view kHornHint = "Sound the horn";  // the taxi is at the passenger
inline constexpr std::string_view kWaitHint = "Wait...";         // after the horn, while the passengers board
inline constexpr std::array<std::string_view, 3> kPickupHints = {kDriveToPassengerHint, kHornHint, kWaitHint};
inline constexpr std::string_view kDriveToDestinationHint = "Go to destination";
inline constexpr std::string_view kStopHint = "Stop";  // at the destination, until the taxi stands
inline constexpr std::array<std::string_view, 2> kRideHints = {kDriveToDestinationHint, kStopHint};
inline constexpr std::string_view kOutOfTaxiHint = "Get back on the car";
inline constexpr std::string_view kPaid = "Fare completed!";
inline constexpr std::string_view kLost = "Fare lost :(";
// Labels of the meter and the review (drawn at kPanelLabelX) and of the
// result panel's totals (at kResultLabelX); the value follows each label.
inline constexpr std::string_view kFareLabel = "fare:";
inline constexpr std::string_view kTipPrefix = "+$";  // the tip beside the fare on the meter
inline constexpr std::string_view kPassengersLabel = "passengers:";
inline constexpr std::string_view kTipLabel = "tip:";  // the review's last line
inline constexpr std::string_view kFaresTodayLabel = "today:";
inline constexpr std::string_view kRevenueLabel = "revenue:";
inline constexpr std::string_view kDistanceLabel = "distance:";
inline constexpr std::string_view kTipsLabel = "tips:";  // left out while there are none
inline constexpr std::array<std::string_view, 5> kTotalsLabels = {kFaresTodayLabel, kPassengersLabel, kRevenueLabel,
                                                                   kDistanceLabel, kTipsLabel};
inline constexpr float kPanelLabelX = 0.008f;  // left edge of the labels of the job panel, the meter and the review
inline constexpr float kResultLabelX = 0.76f;  // left edge of the result panel's labels
}  // namespace screen

// The speech contexts a passenger says at set moments of a fare.
namespace speech {
inline constexpr std::string_view kGreeting = "GENERIC_HI";  // the waiting passenger greets the driver
inline constexpr std::string_view kThanks = "THANKS";        // a paid passenger thanks the driver
}  // namespace speech

// The fare rules, as the player is told them: per passenger a flag drop of
// 2.50, at most 1.00 of surcharge (weekday rush hour 1.00 or night 0.50, never
// both), 0.40 per fifth of a mile and 0.40 per two minutes in slow traffic.
// The passengers are those aboard when the taxi leaves the pickup spot. Every
// ride frame the meter takes the taxi's speed, forwards or backwards (a
// reading's magnitude): at kMeteredSpeed or faster it adds the frame's
// seconds times that speed to the distance, below kSlowSpeed it adds the
// frame's time to the slow traffic. The payout is the fare rounded to whole
// dollars plus a tip of at most the ride's score. A ride ends paid when the
// taxi stands within the arrival radius of the destination.
namespace fare_rules {
inline constexpr float kFlagDrop = 2.5f;
inline constexpr float kLargestSurcharge = 1.0f;
inline constexpr double kMetresPerMile = 1609.343994140625;
inline constexpr double kFifthsPerMile = 5.0;
inline constexpr float kPerFifthMile = 0.4f;
inline constexpr float kSlowSecondsPerCharge = 120.0f;
inline constexpr float kPerSlowCharge = 0.4f;
inline constexpr double kMeteredSpeed = 0.05;   // m/s: the slowest speed that moves the distance meter
inline constexpr float kSlowSpeed = 10.0f;      // m/s: slower is slow traffic
inline constexpr float kStandingSpeed = 0.05f;  // m/s: slower counts as standing
inline constexpr float kArrivalRadius = 60.0f;  // m
// The best review a ride can get: driving skill 3, car condition 1,
// cleanliness 6, vip 3, wealth gap 3, one time point per 30 s of the allowed
// time (the route at 3.5 m/s), one distance point per 450 m of route, three
// police points per wanted level shed.
inline constexpr std::array<float, 5> kBestFixedParts = {3.0f, 1.0f, 6.0f, 3.0f, 3.0f};
inline constexpr float kAllowedSpeed = 3.5f;
inline constexpr std::int32_t kSecondsPerTimePoint = 30;
inline constexpr float kMetresPerDistancePoint = 450.0f;
inline constexpr std::int32_t kPointsPerWantedLevel = 3;
}  // namespace fare_rules
