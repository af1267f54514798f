#pragma once
// The job's single record: its state, its tuning, the HUD's view with the
// texts its panels keep, and its two random engines. One static instance,
// `mission`, built at load; every handler works on it. A plain value:
// resetMission puts all of it back as it was at load.
#include <cstdint>
#include <random>
#include <type_traits>

#include "host/host_types.h"
#include "hud/hud_view.h"
#include "hud/panel_lines.h"
#include "taxi/mission_settings.h"
#include "taxi/passenger_list.h"
#include "taxi/place_name.h"
#include "taxi/trip.h"

// Today's counters: only a paid fare adds to them, only a game start clears them.
struct DayTotals {
    std::int32_t fares = 0;       // paid fares
    float revenue = 0.0f;         // dollars paid: every payout, fare and tip together
    double miles = 0.0;           // driven with paying passengers
    std::int32_t passengers = 0;  // carried in paid fares
    std::int32_t tips = 0;        // whole dollars
};

struct MissionState {
    HudView hud;                        // scales of the panel lines
    bool active = false;                // the job is running
    VehicleHandle taxi = 0;             // the vehicle the player drives; fixed while the job is active
    GroupHandle passengerGroup = 0;     // host ped group made at job start; passengers join it
    PedHandle playerPed = 0;            // the player's ped, refreshed at every game start
    VehicleHandle cachedVehicle = 0;    // the vehicle the last taxi check looked at
    bool cachedIsTaxi = false;          // and its answer
    MissionSettings settings;           // tuning: defaults at load, only read afterwards
    Trip trip{0, settings};             // the current fare and its review (after the settings it is made by)
    Vec3 destination{};                 // where the ride goes
    Vec3 rideStart{};                   // the taxi's position when the ride began
    PassengerList passengers;           // waiting, boarding or riding peds; the lead first
    bool riding = false;                // a ride to `destination` is in progress
    bool boardingClosed = false;        // the taxi left the pickup spot or arrived; who had not boarded was let go
    PlaceName destinationName;          // the destination's area, shown on the meter
    BlipHandle searchBlip = 0;          // map marker on the waiting passenger
    BlipHandle destinationBlip = 0;     // map marker at the destination, with the route
    std::uint32_t lastMeterTime = 0;    // host ms of the previous ride frame
    std::uint32_t pickupWaitUntil = 0;  // host ms: "Wait..." shows until then
    std::uint32_t resultUntil = 0;      // host ms: the fare result shows until then; 0 for none
    std::uint32_t nextChatterTime = 0;  // host ms of the next passenger line
    std::uint32_t nextSearchTime = 0;   // host ms of the next search attempt
    bool greeted = false;               // the waiting passenger has greeted the driver
    bool quitKeyHeld = false;           // a Backspace press has acted and no frame has read the key released since
    DayTotals dayTotals{};
    PanelLines hudLines;                // the panels' figures, each kept until what it shows changes
    std::mt19937 jobRandom;             // the search, the companions, the destination and the chatter
    std::mt19937 tipRandom;             // the tips, and nothing else
};

// The hooks stay live while the process exits, so the record must have
// nothing for the runtime to destroy then.
static_assert(std::is_trivially_destructible_v<MissionState>);

extern MissionState mission;

// Puts the whole record back as it was at load, the engines seeded with
// these values (at load each takes one from the platform's random device).
// The trip record's constructor asks the host for the day and the hour.
void resetMission(std::uint32_t jobSeed, std::uint32_t tipSeed);
