#include "hud/result_panel.h"

#include "hud/draw.h"
#include "hud/text_line.h"

namespace {
// Fixed screen positions, independent of the job panel's origin.
constexpr float kBoxCentreX = 0.87f;
constexpr float kBoxCentreY = 0.89f;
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

void drawResult(const HudView& hud, const ResultValues& result) {
    const float scale = hud.textScale;
    drawBox(kBoxCentreX, kBoxCentreY, kBoxWidth, kBoxHeight, kPanelBoxAlpha);
    if (result.completed) {
        setYellow();
        drawText(kLabelX, kHeadingY, scale, "Fare completed!");
    } else {
        setLightRed();
        drawText(kLabelX, kHeadingY, scale, "Fare lost :(");
    }
    drawText(kLabelX, kFaresY, scale, "today:");
    drawText(kValueX, kFaresY, scale, formatLine("{}", result.fares).view());
    drawText(kLabelX, kPassengersY, scale, "passengers:");
    drawText(kValueX, kPassengersY, scale, formatLine("{}", result.passengers).view());
    drawText(kLabelX, kRevenueY, scale, "revenue:");
    drawText(kValueX, kRevenueY, scale, formatLine("${:.2f}", result.revenue).view());
    drawText(kLabelX, kDistanceY, scale, "distance:");
    drawText(kValueX, kDistanceY, scale, formatLine("{:.2f}mi", result.miles).view());
    if (result.tips > 0) {
        drawText(kLabelX, kTipsY, scale, "tips:");
        drawText(kValueX, kTipsY, scale, formatLine("${:0d}", result.tips).view());
    }
}
