/*
 * Draws the box, a heading coloured by whether the fare was completed, and the day's totals as
 * label and value pairs. Every position comes from ResultLayout, so no row depends on the one
 * before it. The figures go through keptText, which formats again only when a key has changed or
 * is unknown.
 */
#include "hud/result_panel.h"

#include "hud/draw.h"

namespace {
// The value itself is the key. No 32-bit value can equal kUnknownShown, the 64-bit minimum, so an
// unchanged count is not formatted again.
const char* count(KeptLine& kept, std::int32_t value) {
    return keptText(kept, value, [value](TextLine& line) { formatInto(line, "{}", value); });
}
}  // namespace

void drawResult(const HudView& hud, const ResultLayout& layout, const ResultValues& result, ResultLines& lines) {
    const float scale = hud.textScale;
    drawBox(layout.boxCentreX, layout.boxCentreY, kPanelBoxWidth, kPanelBoxHeight, kPanelBoxAlpha);
    if (result.completed) {
        setYellow();
        drawText(layout.labelX, layout.headingY, scale, "Fare completed!");
    } else {
        setLightRed();
        drawText(layout.labelX, layout.headingY, scale, "Fare lost :(");
    }
    drawText(layout.labelX, layout.faresY, scale, "today:");
    drawText(layout.valueX, layout.faresY, scale, count(lines.fares, result.fares));
    drawText(layout.labelX, layout.passengersY, scale, "passengers:");
    drawText(layout.valueX, layout.passengersY, scale, count(lines.passengers, result.passengers));
    drawText(layout.labelX, layout.revenueY, scale, "revenue:");
    const float revenue = result.revenue;
    drawText(layout.valueX, layout.revenueY, scale,
             keptText(lines.revenue, hundredthsShown(revenue),
                      [revenue](TextLine& line) { formatInto(line, "${:.2f}", revenue); }));
    drawText(layout.labelX, layout.distanceY, scale, "distance:");
    const double miles = result.miles;
    drawText(layout.valueX, layout.distanceY, scale,
             keptText(lines.miles, hundredthsShown(miles), [miles](TextLine& line) { formatInto(line, "{:.2f}mi", miles); }));
    // Tips have the lowest row, at 0.96 by default, so leaving the line out opens no gap.
    if (result.tips > 0) {
        drawText(layout.labelX, layout.tipsY, scale, "tips:");
        const std::int32_t tips = result.tips;
        drawText(layout.valueX, layout.tipsY, scale,
                 keptText(lines.tips, tips, [tips](TextLine& line) { formatInto(line, "${:0d}", tips); }));
    }
}
