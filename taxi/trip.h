#pragma once
// The current fare and its review: plain values, copied whole, living only in
// the job's state record.
#include <cstdint>

#include "host/host_types.h"

// Metres per mile, as the single-precision value the meter has always used.
inline constexpr double kMetresPerMile = 1609.343994140625;

struct TripReview {
    // Layout of the review panel.
    float panelX = 0.008f;
    float panelY = 0.21f;
    float panelWidth = 0.2f;
    float panelHeight = 0.24f;
    float panelInset = 0.005f;
    float titleY = 0.21f;
    float lineStep = 0.02f;
    float textScale = 0.25f;
    float valueX = 0.158f;
    // Readings at the start and the end of the ride.
    Vec3 origin{};
    Vec3 destination{};
    VehicleHandle vehicle = 0;
    PlayerIndex player = 0;
    std::int32_t healthAtStart = 1000;
    std::int32_t healthAtEnd = 1000;
    std::uint32_t startTimeMs = 0;
    std::uint32_t endTimeMs = 0;
    std::int32_t wealthAtStart = 0;
    std::int32_t wealthAtEnd = 0;
    float dirtAtEnd = 0.0f;
    std::int32_t wantedAtEnd = 0;
    std::int32_t wantedShed = 0;
    std::int32_t wantedLast = 0;
    std::int32_t expectedSeconds = 0;
    float routeDistance = 0.0f;
    // Results.
    std::int32_t tip = 0;
    std::int32_t score = 0;
    float carCondition = 0.0f;
    float drivingSkill = 0.0f;
    float carCleanliness = 0.0f;
    std::int32_t vip = 0;
    std::int32_t wealthGap = 0;
    std::int32_t policeDribble = 0;
    std::int32_t timeBonus = 0;
    std::int32_t distanceBonus = 0;
    // Tuning.
    float expectedSpeed = 3.5f;
    std::int32_t timeBonusStep = 30;
    std::int32_t distanceBonusStep = 450;
    std::int32_t damagePerSkillPoint = 30;
    std::int32_t policeFactor = 3;
    std::int32_t drivingSkillBase = 3;
    std::int32_t cleanlinessBase = 6;
    std::int32_t vipBase = 3;
    std::int32_t timeBonusFloor = -2;

    TripReview() = default;
    // Taken when the ride begins: start time, health, wealth, route and wanted level.
    TripReview(VehicleHandle taxi, Vec3 rideOrigin, Vec3 rideDestination);

    // Adds every drop of the wanted level since the last observation to wantedShed.
    void trackWanted();
    // Reads the end of the ride, scores it in eight parts and draws the tip.
    void evaluate();
    // The "Review" panel.
    void draw() const;
    void drawLine(std::int32_t value, float& y, const char* label) const;
};

struct Trip {
    std::uint32_t passengerCount = 0;
    float baseFare = 0.0f;
    double distanceMetres = 0.0;
    std::uint32_t slowTrafficMs = 0;
    bool weekday = false;
    bool night = false;
    float weekdaySurcharge = 0.0f;
    float nightSurcharge = 0.0f;
    float distanceFare = 0.0f;
    float slowTrafficFare = 0.0f;
    float total = 0.0f;
    TripReview review{};

    // A fresh fare for this many passengers; the surcharge flags are decided now.
    explicit Trip(std::uint32_t passengers);

    // Recomputes every amount from the meter, then follows the wanted level.
    void updateFare();
    // The whole amount paid: the fare rounded to whole dollars plus the tip.
    std::int32_t payout() const;
    std::int32_t tip() const { return review.tip; }
};
