#pragma once
// The current fare and its review: plain values, copied whole, living only in
// the job's state record.
#include <cstdint>

#include <random>

#include "host/host_types.h"
#include "taxi/mission_settings.h"

// Metres per mile, as the single-precision value the meter has always used.
inline constexpr double kMetresPerMile = 1609.343994140625;
// A vehicle's health as the host reads it when the vehicle is undamaged.
inline constexpr std::int32_t kFullHealth = 1000;

// The fare's and the review's rates and rules are settings of the job
// (MissionSettings), handed in where they apply; the records below hold what
// they were applied to and what came of them.

struct TripReview {
    // ---- readings at the start and the end of the ride ----
    Vec3 origin{};                      // taxi position when the ride began (x and y are used)
    Vec3 destination{};                 // the ride's destination (x and y are used)
    VehicleHandle vehicle = 0;          // the taxi
    PlayerIndex player = 0;
    std::int32_t healthAtStart = kFullHealth;  // vehicle health
    std::int32_t healthAtEnd = kFullHealth;
    std::uint32_t startTimeMs = 0;      // host ms
    std::uint32_t endTimeMs = 0;
    std::int32_t wealthAtStart = 0;     // the host's wealth level
    std::int32_t wealthAtEnd = 0;
    float dirtAtEnd = 0.0f;             // vehicle dirt level
    std::int32_t wantedAtEnd = 0;       // the player's wanted level
    std::int32_t wantedShed = 0;        // every drop of the wanted level seen during the ride, summed
    std::int32_t wantedLast = 0;        // the wanted level at the previous look
    std::int32_t expectedSeconds = 0;   // time the ride is allowed: routeDistance / expectedSpeed
    float routeDistance = 0.0f;         // m: straight from origin to destination

    // ---- results ----
    std::int32_t tip = 0;               // whole dollars
    std::int32_t score = 0;             // the eight parts summed, truncated
    float carCondition = 0.0f;          // health at the start (at most kFullHealth) in healthPerConditionPoint,
                                        // less conditionOffset
    float drivingSkill = 0.0f;          // drivingSkillBase less a point per damagePerSkillPoint lost
    float carCleanliness = 0.0f;        // cleanlinessBase less the dirt
    std::int32_t vip = 0;               // vipBase less the lower wealth reading
    std::int32_t wealthGap = 0;         // between the two wealth readings
    std::int32_t policeDribble = 0;     // wanted levels shed less the one kept, times policeFactor
    std::int32_t timeBonus = 0;         // a point per timeBonusStep seconds faster than expected
    std::int32_t distanceBonus = 0;     // a point per distanceBonusStep metres of route

    TripReview() = default;
    // Taken when the ride begins: start time, health, wealth, route and wanted
    // level, and the time the route is allowed at the rules' expected speed.
    TripReview(VehicleHandle taxi, Vec3 rideOrigin, Vec3 rideDestination, const MissionSettings& rules);

    // Adds every drop of the wanted level since the last observation to wantedShed.
    void trackWanted();
    // Reads the end of the ride, scores it in eight parts by the rules and
    // draws the tip from `tipRandom`.
    void evaluate(const MissionSettings& rules, std::mt19937& tipRandom);
};

struct Trip {
    std::uint32_t passengerCount = 0;  // every amount is charged per passenger
    float baseFare = 0.0f;             // $: the flag drop, baseFarePerPassenger; 0 until the first fare update
    double distanceMetres = 0.0;       // m metered during the ride
    std::uint32_t slowTrafficMs = 0;   // ms spent below slowSpeed during the ride
    bool weekday = false;              // the weekday rush-hour surcharge applies (decided when the trip is made)
    bool night = false;                // the night surcharge applies (likewise)
    float weekdaySurcharge = 0.0f;     // $: weekdaySurchargePerPassenger
    float nightSurcharge = 0.0f;       // $: nightSurchargePerPassenger
    float distanceFare = 0.0f;         // $: farePerFifthMile for each fifth of a mile metered
    float slowTrafficFare = 0.0f;      // $: farePerSlowTrafficCharge for each slowTrafficSecondsPerCharge in it
    float total = 0.0f;                // $: the five amounts above
    TripReview review{};

    // A fresh fare for this many passengers; the rules' surcharge flags are
    // decided now, from the host's day and hour.
    Trip(std::uint32_t passengers, const MissionSettings& rules);

    // Recomputes every amount from the meter at the rules' rates, then follows
    // the wanted level.
    void updateFare(const MissionSettings& rates);
    // The whole amount paid: the fare rounded to whole dollars plus the tip.
    std::int32_t payout() const;
    std::int32_t tip() const { return review.tip; }
};
