/*
 * Draws the result screen from the mission record: the title, the meter, then the day's totals
 * with the review. Values are read through the references in hudBindings, so each frame shows the
 * record as it stands. The ended fare must therefore stay in mission.trip while the screen is up.
 */
#include "taxi/result_panel.h"

#include "hud/draw.h"
#include "hud/hud_view.h"
#include "hud/text_line.h"
#include "taxi/mission_state.h"

namespace {
// Fixed screen positions, independent of the job panel's origin.
constexpr float kBoxCentreX = 0.87f;
constexpr float kBoxCentreY = 0.89f;
// Around its centre the box spans x 0.75 to 0.99 and y 0.79 to 0.99, which holds the rows from
// 0.81 to 0.96.
constexpr float kBoxWidth = 0.24f;
constexpr float kBoxHeight = 0.2f;
constexpr float kLabelX = 0.76f;
constexpr float kValueX = 0.91f;
constexpr float kHeadingY = 0.81f;
constexpr float kFaresY = 0.84f;
constexpr float kPassengersY = 0.87f;
constexpr float kRevenueY = 0.90f;
constexpr float kDistanceY = 0.93f;
constexpr float kTipsY = 0.96f;
}  // namespace

void HudView::drawResult() const {
    const HudBindings& bound = mission.hudBindings;
    drawBox(kBoxCentreX, kBoxCentreY, kBoxWidth, kBoxHeight, kPanelBoxAlpha);
    // The total tells paid from lost: finishFare brings a lost fare to 0, while one paying
    // passenger already makes it at least $2.50.
    if (bound.trip.total > 0.0f) {
        setYellow();
        drawText(kLabelX, kHeadingY, textScale, "Fare completed!");
    } else {
        setLightRed();
        drawText(kLabelX, kHeadingY, textScale, "Fare lost :(");
    }
    drawText(kLabelX, kFaresY, textScale, "today:");
    drawText(kValueX, kFaresY, textScale, formatLine("{}", bound.fares).view());
    drawText(kLabelX, kPassengersY, textScale, "passengers:");
    drawText(kValueX, kPassengersY, textScale, formatLine("{}", bound.passengers).view());
    drawText(kLabelX, kRevenueY, textScale, "revenue:");
    drawText(kValueX, kRevenueY, textScale, formatLine("${:.2f}", bound.revenue).view());
    drawText(kLabelX, kDistanceY, textScale, "distance:");
    drawText(kValueX, kDistanceY, textScale, formatLine("{:.2f}mi", bound.miles).view());
    // The tips row appears only once the day has brought a tip.
    if (bound.tips > 0) {
        drawText(kLabelX, kTipsY, textScale, "tips:");
        drawText(kValueX, kTipsY, textScale, formatLine("${:0d}", bound.tips).view());
    }
    bound.trip.review.draw();
}

void drawResultScreen() {
    mission.hud.drawTitle();
    mission.hud.drawMeter();
    mission.hud.drawResult();
}
