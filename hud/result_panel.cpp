/*
 * Draws the day's totals in a box at fixed screen positions, under a heading that depends on
 * whether the fare was completed. Each number goes through keptText with a KeptLine of its own
 * from the caller's ResultLines and a callback that writes the text, and what comes back is passed
 * straight to drawText.
 */
#include "hud/result_panel.h"

#include "hud/draw.h"

namespace {
// Fixed screen positions, independent of the job panel's origin.
constexpr float kBoxCentreX = 0.87f;
constexpr float kBoxCentreY = 0.89f;
constexpr float kLabelX = 0.76f;
constexpr float kValueX = 0.91f;
// The rows sit 0.03 apart, from 0.81 down to 0.96, and values start 0.15 to the right of their
// labels.
constexpr float kHeadingY = 0.81f;
constexpr float kFaresY = 0.84f;
constexpr float kPassengersY = 0.87f;
constexpr float kRevenueY = 0.90f;
constexpr float kDistanceY = 0.93f;
constexpr float kTipsY = 0.96f;

const char* count(KeptLine& kept, std::int32_t value) {
    return keptText(kept, value, [value](TextLine& line) { formatInto(line, "{}", value); });
}
}  // namespace

void drawResult(const HudView& hud, const ResultValues& result, ResultLines& lines) {
    const float scale = hud.textScale;
    drawBox(kBoxCentreX, kBoxCentreY, kPanelBoxWidth, kPanelBoxHeight, kPanelBoxAlpha);
    if (result.completed) {
        setYellow();
        drawText(kLabelX, kHeadingY, scale, "Fare completed!");
    } else {
        setLightRed();
        drawText(kLabelX, kHeadingY, scale, "Fare lost :(");
    }
    drawText(kLabelX, kFaresY, scale, "today:");
    drawText(kValueX, kFaresY, scale, count(lines.fares, result.fares));
    drawText(kLabelX, kPassengersY, scale, "passengers:");
    drawText(kValueX, kPassengersY, scale, count(lines.passengers, result.passengers));
    drawText(kLabelX, kRevenueY, scale, "revenue:");
    const float revenue = result.revenue;
    // keptText gets the revenue in the form hundredthsShown gives it, while the formatter prints
    // the revenue itself to two decimals, so 12.5 reads $12.50.
    drawText(kValueX, kRevenueY, scale, keptText(lines.revenue, hundredthsShown(revenue), [revenue](TextLine& line) {
                 formatInto(line, "${:.2f}", revenue);
             }));
    drawText(kLabelX, kDistanceY, scale, "distance:");
    const double miles = result.miles;
    drawText(kValueX, kDistanceY, scale, keptText(lines.miles, hundredthsShown(miles), [miles](TextLine& line) {
                 formatInto(line, "{:.2f}mi", miles);
             }));
    // Tips take the last row, so leaving them out at zero or below opens no gap.
    if (result.tips > 0) {
        drawText(kLabelX, kTipsY, scale, "tips:");
        const std::int32_t tips = result.tips;
        drawText(kValueX, kTipsY, scale,
                 keptText(lines.tips, tips, [tips](TextLine& line) { formatInto(line, "${:0d}", tips); }));
    }
}
