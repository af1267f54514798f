#pragma once
// The job's tuning: every distance, time, threshold, rate, model and place it
// works with, the fare's and the review's rules among them. The values it
// ships with are the defaults below; nothing writes them after load. Comments
// elsewhere name a setting rather than repeat its value. Distances are host
// world units, which count as metres; money is in dollars.
#include <array>
#include <cstdint>

#include "host/host_types.h"
#include "hud/result_panel.h"
#include "hud/review_panel.h"

struct MissionSettings {
    // ---- starting and quitting ----
    std::array<ModelId, 3> taxiModels{0xC703DB5F, 0x480DAF95, 0x705A3E41};  // vehicle models that count as taxis
    float leashDistance = 40.0f;  // m: the job quits when the player on foot is farther than this from the taxi

    // ---- search ----
    std::int32_t searchIntervalMinMs = 3;      // ms: shortest random wait between two search attempts
    std::int32_t searchIntervalMaxMs = 10000;  // ms: longest random wait between two search attempts
    float searchAhead = 50.0f;                 // m: how far ahead of the taxi the search point lies
    std::int32_t searchRadius = 50;            // m: radius of the pedestrian draw around that point
    std::int32_t mostPedDraws = 5;             // host draws for one pedestrian; the last is taken at any height
    float drawHeightTolerance = 4.0f;          // m: a ped drawn this far or more above or below the point is redrawn
    float pathHeightTolerance = 5.0f;          // m: a lead passenger farther than this above or below the path
                                               //    point is turned down
    float companionRadius = 20.0f;             // m: radius of the companions' draw around the lead passenger
    float firstFollowOffset = 1.5f;            // the first companion's offset when following the lead
    float followOffsetStep = 0.5f;             // each further companion follows this much closer

    // ---- pickup ----
    std::int32_t nearDistance = 30;      // m: closer than this the taxi is at the passenger; farther than this
                                         //    from the ride's start, the boarding closes
    std::int32_t giveUpDistance = 90;    // m: waiting passengers farther than this are given up; also the
                                         //    passenger group's range
    std::int32_t boardingWaitMs = 10000; // ms: after the horn, "Wait..." shows and the horn is not read

    // ---- destination ----
    std::int32_t destBoxDrawMax = 10;    // a draw in [1, destBoxDrawMax] chooses between the far box and the
                                         //    square around the taxi
    std::int32_t destBoxThreshold = 7;   // a draw above this picks the far box
    std::int32_t destBoxXMin = -2200;    // m: the far box, x range
    std::int32_t destBoxXMax = 2500;
    std::int32_t destBoxYMin = -870;     // m: the far box, y range
    std::int32_t destBoxYMax = 1980;
    std::int32_t destNearRange = 700;    // m: half side of the square around the taxi for a near destination
    std::int32_t minTripDistance = 250;  // m: least distance from the taxi to the destination
    float minDestinationGround = 2.0f;   // m: least ground height under the drawn point
    std::int32_t mostDestinationAttempts = 10;  // destinations drawn at most; the last is kept whatever it is

    // ---- ride ----
    std::int32_t arrivalRadius = 60;  // m: the ride ends when the taxi stops closer than this to the destination
    float stoppedSpeed = 0.05f;       // m/s: slower than this the taxi counts as stopped
    float slowSpeed = 10.0f;          // m/s: slower than this slow-traffic time accrues
    double meteredSpeed = 0.05;       // m/s: the slowest speed that still moves the distance meter

    // ---- passenger chatter ----
    std::int32_t firstChatterDelayMs = 5000;  // ms from the ride's start to the first chatter line; no longer
                                              //    than the longest gap, or the line comes at once
    std::int32_t chatterGapMinSeconds = 4;    // s: shortest wait between two chatter lines
    std::int32_t chatterGapMaxSeconds = 12;   // s: longest wait between two chatter lines

    // ---- fare: every amount is charged per passenger ----
    float baseFarePerPassenger = 2.5f;           // $: the flag drop
    float weekdaySurchargePerPassenger = 1.0f;   // $: a fare found in a weekday's rush hour
    float nightSurchargePerPassenger = 0.5f;     // $: a fare found at night
    float farePerFifthMile = 0.4f;               // $ a fifth of a mile metered, charged continuously
    float slowTrafficSecondsPerCharge = 120.0f;  // s below slowSpeed per slow-traffic charge, charged continuously
    float farePerSlowTrafficCharge = 0.4f;       // $
    std::int32_t lastWeekday = 5;                // the host's day values up to this one are weekdays
    std::int32_t rushHourFirst = 16;             // h: the rush hour's first hour
    std::int32_t rushHourLast = 19;              // h: the rush hour's last hour
    std::int32_t dayStartsAt = 6;                // h: before this hour it is night
    std::int32_t nightStartsAt = 20;             // h: from this hour on it is night

    // ---- review and tip ----
    float expectedSpeed = 3.5f;              // m/s the time allowance assumes
    std::int32_t timeBonusStep = 30;         // s per time-bonus point
    std::int32_t distanceBonusStep = 450;    // m of route per distance-bonus point
    std::int32_t damagePerSkillPoint = 30;   // health lost per driving-skill point
    std::int32_t policeFactor = 3;           // points per wanted level
    std::int32_t drivingSkillBase = 3;       // driving skill of a ride without damage
    std::int32_t cleanlinessBase = 6;        // cleanliness of a spotless taxi
    std::int32_t vipBase = 3;                // vip of a passenger of wealth level 0
    std::int32_t timeBonusFloor = -2;        // the lowest time bonus
    float healthPerConditionPoint = 100.0f;  // health at the ride's start per car-condition point
    float conditionOffset = 9.0f;            // points taken off the car condition's
    float lowestTipShare = 0.3f;             // the tip is drawn from this share of the score up to the score

    // ---- result screen ----
    std::int32_t resultShowMs = 15000;  // ms: how long the fare result stays on screen

    // ---- the job's panel ----
    float hudOriginX = 0.008f;  // screen fraction: left edge of the title, hints and meter
    float hudOriginY = 0.002f;  // screen fraction: top of the title

    // ---- the result screen's panel ----
    ResultLayout resultPanel;   // fixed places, independent of the origin above
    ReviewLayout reviewPanel;   // likewise
};
