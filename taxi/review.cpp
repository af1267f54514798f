/*
 * Scores a finished ride and shows the result. evaluate takes the end readings, compares them with
 * those stored at the start, adds up eight parts and draws the tip from the score. draw then lists
 * the stored results without computing them again.
 */
#include <algorithm>

#include "host/host_address_table.h"
#include "host/natives.h"
#include "hud/draw.h"
#include "hud/text_line.h"
#include "taxi/numeric.h"
#include "taxi/random_engines.h"
#include "taxi/trip.h"

namespace {
constexpr std::int32_t kFullHealth = 1000;
constexpr float kHealthPerConditionPoint = 100.0f;
constexpr float kConditionOffset = 9.0f;
constexpr float kLowestTipShare = 0.3f;
constexpr double kFirstLineGap = 0.005;
}  // namespace

void TripReview::evaluate() {
    endTimeMs = readHostTimeMs();
    GetVehicleHealth(vehicle, &healthAtEnd);
    wealthAtEnd = GetWealthLevel();
    GetVehicleDirtLevel(vehicle, &dirtAtEnd);
    GetPlayerWantedLevel(player, &wantedAtEnd);

    // Integer parts are computed wide: the readings come from the host and are
    // not bounded by anything the job controls.
    using Wide = std::int64_t;
    // Wanted levels shed count for the driver and those left count against: 3 shed with 1 left
    // gives 6, none shed with 2 left gives -6.
    policeDribble = clampToInt((Wide{wantedShed} - wantedAtEnd) * policeFactor);
    // Health above 1000 earns nothing more: 1000 gives 1, 850 gives -0.5.
    carCondition = static_cast<float>(std::min(healthAtStart, kFullHealth)) / kHealthPerConditionPoint - kConditionOffset;
    Wide skill = drivingSkillBase;
    // A vehicle in better health than at the start gains nothing, and a zero step is never divided
    // by. Losing 100 health at 30 a point takes 3 points off.
    if (healthAtEnd < healthAtStart && damagePerSkillPoint != 0) {
        skill -= (Wide{healthAtStart} - healthAtEnd) / damagePerSkillPoint;
    }
    drivingSkill = static_cast<float>(skill);
    const std::int32_t poorer = std::min(wealthAtStart, wealthAtEnd);
    const std::int32_t richer = std::max(wealthAtStart, wealthAtEnd);
    vip = clampToInt(Wide{vipBase} - poorer);
    wealthGap = clampToInt(Wide{richer} - poorer);
    const auto elapsedSeconds = static_cast<std::int32_t>((endTimeMs - startTimeMs) / 1000u);
    // With 200 s expected, 125 s gives 75 / 30 = 2, while 500 s gives -10, which the floor lifts
    // to -2.
    timeBonus = std::max(clampToInt((Wide{expectedSeconds} - elapsedSeconds) / timeBonusStep), timeBonusFloor);
    distanceBonus = truncateToInt(routeDistance / static_cast<float>(distanceBonusStep));
    carCleanliness = static_cast<float>(cleanlinessBase) - dirtAtEnd;

    const float sum = drivingSkill + carCondition + carCleanliness + static_cast<float>(vip) +
                      static_cast<float>(wealthGap) + static_cast<float>(timeBonus) +
                      static_cast<float>(distanceBonus) + static_cast<float>(policeDribble);
    score = truncateToInt(sum);
    // A score of 9 draws a tip from 2 to 9, as 2.7 is cut to 2. At zero or below there is no tip
    // and tipRandom does not advance.
    tip = score <= 0 ? 0 : drawUniform(tipRandom, truncateToInt(static_cast<float>(score) * kLowestTipShare), score);
}

void TripReview::draw() const {
    // drawBox takes the centre; the inset shifts the box up and left so that the text starts
    // inside its edge.
    drawBox(panelX + panelWidth * 0.5f - panelInset, panelY + panelHeight * 0.5f - panelInset, panelWidth,
            panelHeight, kReviewBoxAlpha);
    drawText(panelX, titleY, textScale, "Review");
    float y = static_cast<float>(titleY + kFirstLineGap);
    // Fractions are cut for display only, so the parts shown need not add up to the score.
    drawLine(truncateToInt(carCondition), y, "car condition:");
    drawLine(truncateToInt(drivingSkill), y, "driving skill:");
    drawLine(truncateToInt(carCleanliness), y, "car cleanliness:");
    drawLine(vip, y, "vip:");
    drawLine(wealthGap, y, "wealth gap:");
    drawLine(policeDribble, y, "police dribble:");
    drawLine(timeBonus, y, "time bonus");
    drawLine(distanceBonus, y, "distance bonus:");
    drawLine(score, y, "score:");
    drawLine(tip, y, "tip:");
}

void TripReview::drawLine(std::int32_t value, float& y, const char* label) const {
    // y moves before drawing and carries over to the next call, so the order of calls is the order
    // on screen.
    y += lineStep;
    drawText(panelX, y, textScale, label);
    drawText(valueX, y, textScale, formatLine("{}", value).view());
}
