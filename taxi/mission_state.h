#pragma once
// The job's single record: state, settings and the HUD's view of it. One
// static instance, `mission`, built at load; every handler works on it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/host_types.h"
#include "hud/hud_view.h"
#include "taxi/trip.h"

struct DayTotals {
    std::int32_t fares = 0;       // paid fares
    float revenue = 0.0f;         // every payout, fare and tip together
    double miles = 0.0;           // driven with paying passengers
    std::int32_t passengers = 0;  // carried in paid fares
    std::int32_t tips = 0;
};

// What the HUD panels read, and nothing else.
struct HudBindings {
    const float& hudOriginX;
    const float& hudOriginY;
    const Trip& trip;
    const std::int32_t& fares;
    const float& revenue;
    const double& miles;
    const std::int32_t& passengers;
    const std::int32_t& tips;
    const std::string& destinationName;
};

struct MissionState {
    HudView hud{*this};
    bool active = false;
    VehicleHandle taxi = 0;
    const VehicleHandle& taxiRef = taxi;
    GroupHandle passengerGroup = 0;
    PedHandle playerPed = 0;
    VehicleHandle cachedVehicle = 0;
    bool cachedIsTaxi = false;
    Trip trip{0};
    Vec3 destination{};
    Vec3 rideStart{};
    std::vector<PedHandle> passengers;
    bool riding = false;
    bool boardingClosed = false;
    std::string destinationName;
    BlipHandle searchBlip = 0;
    BlipHandle destinationBlip = 0;
    std::uint32_t lastMeterTime = 0;
    std::int32_t boardingWaitMs = 10000;
    std::uint32_t pickupWaitUntil = 0;
    std::uint32_t resultUntil = 0;
    std::int32_t resultShowMs = 15000;
    std::uint32_t nextChatterTime = 0;
    std::uint32_t nextSearchTime = 0;
    std::int32_t searchIntervalMaxMs = 10000;
    bool greeted = false;
    DayTotals dayTotals{};
    std::int32_t nearDistance = 30;
    std::int32_t searchRadius = 50;
    float searchAhead = 50.0f;
    std::int32_t giveUpDistance = 90;
    std::int32_t minTripDistance = 250;
    std::int32_t arrivalRadius = 60;
    float leashDistance = 40.0f;
    float stoppedSpeed = 0.05f;
    float slowSpeed = 10.0f;
    std::array<ModelId, 3> taxiModels{0xC703DB5F, 0x480DAF95, 0x705A3E41};
    std::int32_t destBoxYMax = 1980;
    std::int32_t destBoxYMin = -870;
    std::int32_t destBoxXMin = -2200;
    std::int32_t destBoxXMax = 2500;
    std::int32_t destNearRange = 700;
    std::int32_t destBoxThreshold = 7;
    float hudOriginX = 0.008f;
    float hudOriginY = 0.002f;
    HudBindings hudBindings{hudOriginX,         hudOriginY,           trip,
                            dayTotals.fares,    dayTotals.revenue,    dayTotals.miles,
                            dayTotals.passengers, dayTotals.tips,     destinationName};

    MissionState();
    MissionState(const MissionState&) = delete;
    MissionState& operator=(const MissionState&) = delete;
};

extern MissionState mission;

// Puts the record back to the state it has right after load (a fresh game
// session for the simulated host and the tests).
void restoreMissionDefaults();
