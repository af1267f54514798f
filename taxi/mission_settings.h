#pragma once
// The job's tuning: every distance, time, model and place it works with.
// The values it ships with are the defaults below; nothing writes them after
// load. Distances are host world units, which count as metres.
#include <array>
#include <cstdint>

#include "host/host_types.h"
#include "hud/result_panel.h"

struct MissionSettings {
    // ---- starting and quitting ----
    std::array<ModelId, 3> taxiModels{0xC703DB5F, 0x480DAF95, 0x705A3E41};  // vehicle models that count as taxis
    float leashDistance = 40.0f;  // m: the job quits when the player on foot is farther than this from the taxi

    // ---- search ----
    std::int32_t searchIntervalMaxMs = 10000;  // ms: longest random wait between two search attempts
    float searchAhead = 50.0f;                 // m: how far ahead of the taxi the search point lies
    std::int32_t searchRadius = 50;            // m: radius of the pedestrian draw around that point

    // ---- pickup ----
    std::int32_t nearDistance = 30;      // m: closer than this the taxi is at the passenger; farther than this
                                         //    from the ride's start, the boarding closes
    std::int32_t giveUpDistance = 90;    // m: waiting passengers farther than this are given up; also the
                                         //    passenger group's range
    std::int32_t boardingWaitMs = 10000; // ms: after the horn, "Wait..." shows and the horn is not read

    // ---- destination ----
    std::int32_t destBoxThreshold = 7;   // a draw in [1, 10] above this picks the far box (3 times in 10)
    std::int32_t destBoxXMin = -2200;    // m: the far box, x range
    std::int32_t destBoxXMax = 2500;
    std::int32_t destBoxYMin = -870;     // m: the far box, y range
    std::int32_t destBoxYMax = 1980;
    std::int32_t destNearRange = 700;    // m: half side of the square around the taxi for a near destination
    std::int32_t minTripDistance = 250;  // m: least distance from the taxi to the destination

    // ---- ride ----
    std::int32_t arrivalRadius = 60;  // m: the ride ends when the taxi stops closer than this to the destination
    float stoppedSpeed = 0.05f;       // m/s: slower than this the taxi counts as stopped
    float slowSpeed = 10.0f;          // m/s: slower than this slow-traffic time accrues

    // ---- result screen ----
    std::int32_t resultShowMs = 15000;  // ms: how long the fare result stays on screen

    // ---- the job's panel ----
    float hudOriginX = 0.008f;  // screen fraction: left edge of the title, hints and meter
    float hudOriginY = 0.002f;  // screen fraction: top of the title

    // ---- the result screen's panel ----
    ResultLayout resultPanel;   // fixed places, independent of the origin above; the review's are the trip's
};
