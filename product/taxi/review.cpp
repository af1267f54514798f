// The ride's review: readings at its start and end, the eight parts, the
// score and the tip.
#include <algorithm>

#include "host/host_address_table.h"
#include "host/natives.h"
#include "taxi/host_reading.h"
#include "taxi/job_clock.h"
#include "taxi/numeric.h"
#include "taxi/trip.h"
#include "taxi/uniform_draw.h"

// Route and allowed time are fixed here: 1000 m at an expectedSpeed of 20 allows 50 s. The wanted
// level read last is the baseline for trackWanted.
TripReview::TripReview(VehicleHandle taxi, Vec3 rideOrigin, Vec3 rideDestination, const MissionSettings& rules)
    : origin(rideOrigin), destination(rideDestination), vehicle(taxi) {
    startTimeMs = readHostTimeMs();
    GetVehicleHealth(vehicle, &healthAtStart);
    wealthAtStart = GetWealthLevel();
    GetDistance2D(origin.x, origin.y, destination.x, destination.y, &routeDistance);
    if (!isKnown(routeDistance)) routeDistance = 0.0f;  // no route known: no time or distance bonus
    expectedSeconds = truncateToInt(routeDistance / rules.expectedSpeed);
    player = GetPlayerIndex();
    GetPlayerWantedLevel(player, &wantedLast);
}

// A rise only moves wantedLast, so levels 3, 1, 2, 0 add 2 and 2 to wantedShed, making 4.
void TripReview::trackWanted() {
    std::int32_t level = wantedLast;
    GetPlayerWantedLevel(player, &level);
    const auto last = static_cast<std::uint32_t>(wantedLast);
    const auto now = static_cast<std::uint32_t>(level);
    if (last > now) wantedShed = static_cast<std::int32_t>(static_cast<std::uint32_t>(wantedShed) + (last - now));
    wantedLast = level;
}

// Takes wantedShed as the last trackWanted left it; a later drop shows only in wantedAtEnd.
void TripReview::evaluate(const MissionSettings& tuning, std::mt19937& tipRandom) {
    endTimeMs = readHostTimeMs();
    GetVehicleHealth(vehicle, &healthAtEnd);
    wealthAtEnd = GetWealthLevel();
    GetVehicleDirtLevel(vehicle, &dirtAtEnd);
    GetPlayerWantedLevel(player, &wantedAtEnd);

    // Integer parts are computed wide: the readings come from the host and are
    // not bounded by anything the job controls.
    using Wide = std::int64_t;
    policeDribble = clampToInt((Wide{wantedShed} - wantedAtEnd) * tuning.policeFactor);
    carCondition = static_cast<float>(std::min(healthAtStart, kFullHealth)) / tuning.healthPerConditionPoint -
                   tuning.conditionOffset;
    Wide skill = tuning.drivingSkillBase;
    // Only a net loss costs points: 200 lost at 100 per point takes off 2. A zero setting skips
    // the division.
    if (healthAtEnd < healthAtStart && tuning.damagePerSkillPoint != 0) {
        skill -= (Wide{healthAtStart} - healthAtEnd) / tuning.damagePerSkillPoint;
    }
    drivingSkill = static_cast<float>(skill);
    const std::int32_t poorer = std::min(wealthAtStart, wealthAtEnd);
    const std::int32_t richer = std::max(wealthAtStart, wealthAtEnd);
    // With a vipBase of 5, readings of 2 and 4 give a vip of 3 and a gap of 2, whichever came
    // first.
    vip = clampToInt(Wide{tuning.vipBase} - poorer);
    wealthGap = clampToInt(Wide{richer} - poorer);
    // Unsigned subtraction keeps the elapsed time right when the 32-bit clock wraps during the
    // ride.
    const auto elapsedSeconds = static_cast<std::int32_t>((endTimeMs - startTimeMs) / kMsPerSecond);
    // With 100 s expected, 70 s taken and a step of 10, the bonus is 3; a late ride can go
    // negative, down to timeBonusFloor.
    timeBonus = std::max(clampToInt((Wide{expectedSeconds} - elapsedSeconds) / tuning.timeBonusStep),
                         tuning.timeBonusFloor);
    distanceBonus = truncateToInt(routeDistance / static_cast<float>(tuning.distanceBonusStep));
    carCleanliness = static_cast<float>(tuning.cleanlinessBase) - dirtAtEnd;

    const float sum = drivingSkill + carCondition + carCleanliness + static_cast<float>(vip) +
                      static_cast<float>(wealthGap) + static_cast<float>(timeBonus) +
                      static_cast<float>(distanceBonus) + static_cast<float>(policeDribble);
    score = truncateToInt(sum);
    // A score of 0 or less leaves tipRandom undrawn; a score of 20 with a share of 0.5 draws
    // between 10 and 20.
    tip = score <= 0 ? 0
                     : drawUniform(tipRandom, truncateToInt(static_cast<float>(score) * tuning.lowestTipShare), score);
}
