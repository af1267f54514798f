/*
 * Turns the mission record into plain value structs and hands them to the HUD's drawing functions.
 * Each show function gathers its values anew on every call, so a panel follows the record without
 * being told of changes. The text lines kept in mission.hudLines are passed along with the values,
 * one set for each of the meter, review and result panels.
 */
#include "taxi/job_panels.h"

#include "hud/meter_panel.h"
#include "hud/result_panel.h"
#include "hud/review_panel.h"
#include "hud/title_hint.h"
#include "taxi/mission_state.h"
#include "taxi/numeric.h"

namespace {
PanelOrigin panelOrigin() { return {mission.settings.hudOriginX, mission.settings.hudOriginY}; }

// The order must match MeterValues, since the initialisers are positional. Distance is converted
// from metres to miles here.
MeterValues meterValues() {
    const Trip& trip = mission.trip;
    return {mission.destinationName.chars.data(),
            trip.passengerCount,
            trip.baseFare,
            trip.distanceMetres / kMetresPerMile,
            trip.distanceFare,
            trip.slowTrafficMs,
            trip.slowTrafficFare,
            trip.weekdaySurcharge,
            trip.nightSurcharge,
            trip.total,
            trip.review.tip};
}

// The first three scores are cut toward zero for display, so 2.9 shows as 2 and -0.5 as 0; NaN
// gives 0.
ReviewValues reviewValues() {
    const TripReview& review = mission.trip.review;
    return {truncateToInt(review.carCondition), truncateToInt(review.drivingSkill),
            truncateToInt(review.carCleanliness), review.vip, review.wealthGap, review.policeDribble,
            review.timeBonus, review.distanceBonus, review.score, review.tip};
}

// The first value tells a paid fare from a lost one by its total alone.
ResultValues resultValues() {
    const DayTotals& day = mission.dayTotals;
    return {mission.trip.total > 0.0f, day.fares, day.passengers, day.revenue, day.miles, day.tips};
}
}  // namespace

void showTitle() { drawTitle(mission.hud, panelOrigin()); }
void showHint(const char* text) { drawHint(mission.hud, panelOrigin(), text); }
void showQuitHint() { drawQuitHint(mission.hud, panelOrigin()); }
void showMeter() { drawMeter(mission.hud, panelOrigin(), meterValues(), mission.hudLines.meter); }

void showReview() { drawReview(mission.hud, mission.settings.reviewPanel, reviewValues(), mission.hudLines.review); }

void showResult() {
    drawResult(mission.hud, mission.settings.resultPanel, resultValues(), mission.hudLines.result);
    showReview();
}

void showResultScreen() {
    showTitle();
    showMeter();
    showResult();
}
