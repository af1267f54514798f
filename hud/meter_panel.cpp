/*
 * Draws the fare meter as rows of up to three columns, placed relative to the panel's origin. The
 * amounts arrive already worked out in MeterValues; the code here formats them and decides which
 * rows and amounts appear. Each formatted line is a temporary that lives until its drawText call
 * has returned, which is long enough because drawText copies the text.
 */
#include "hud/meter_panel.h"

#include "hud/draw.h"
#include "hud/text_line.h"

namespace {
constexpr float kValueColumnDx = 0.11f;
constexpr float kAmountColumnDx = 0.06f;
constexpr float kHeaderDy = 0.05f;
constexpr float kRowStep = 0.025f;

// The slow-traffic clock, m:ss.
TextLine slowTrafficClock(std::uint32_t slowTrafficMs) {
    // Part seconds are dropped, not rounded: 125999 ms gives 125 s, shown as 2:05.
    const std::uint32_t seconds = slowTrafficMs / 1000u;
    return formatLine("{}:{:02d}", seconds / 60u, seconds % 60u);
}
}  // namespace

void drawMeter(const HudView& hud, PanelOrigin origin, const MeterValues& meter) {
    const float scale = hud.textScale;
    const float labelX = origin.x;
    const float valueX = labelX + kValueColumnDx;
    const float amountX = valueX + kAmountColumnDx;
    const float headerY = origin.y + kHeaderDy;
    float row = headerY + kRowStep;

    // A base fare of exactly zero leaves one line, the passenger count at origin.y + 0.075; the
    // early return keeps the destination and the fare rows off.
    if (meter.baseFare == 0.0f) {
        setLightBlue();
        drawText(labelX, row, scale, formatLine("{} passengers", meter.passengerCount).view());
        return;
    }

    setLightBlue();
    drawText(labelX, headerY, scale, meter.destinationName);

    drawText(labelX, row, scale, "passengers:");
    setLightBlue();
    drawText(valueX, row, scale, formatLine("{}", meter.passengerCount).view());
    drawText(amountX, row, scale, formatLine("${:.2f}", meter.baseFare).view());

    row += kRowStep;
    drawText(labelX, row, scale, "distance:");
    if (meter.distanceFare > 0.0f) drawText(amountX, row, scale, formatLine("${:.2f}", meter.distanceFare).view());
    setLightBlue();
    drawText(valueX, row, scale, formatLine("{:.2f}mi", meter.distanceMiles).view());

    row += kRowStep;
    drawText(labelX, row, scale, "slow traffic:");
    if (meter.slowTrafficFare > 0.0f) {
        drawText(amountX, row, scale, formatLine("${:.2f}", meter.slowTrafficFare).view());
    }
    setLightBlue();
    drawText(valueX, row, scale, slowTrafficClock(meter.slowTrafficMs).view());

    // This row is used up even when neither surcharge applies, so the fare line stays at origin.y
    // + 0.175. With both set, only the weekday one is shown.
    row += kRowStep;
    if (meter.weekdaySurcharge != 0.0f) {
        drawText(labelX, row, scale, "+ Weekday");
        drawText(amountX, row, scale, formatLine("${:.2f}", meter.weekdaySurcharge).view());
    } else if (meter.nightSurcharge != 0.0f) {
        drawText(labelX, row, scale, "+ Night");
        drawText(amountX, row, scale, formatLine("${:.2f}", meter.nightSurcharge).view());
    }

    row += kRowStep;
    drawText(labelX, row, scale, "fare:");
    setLightRed();
    drawText(valueX, row, scale, formatLine("${:.2f}", meter.total).view());
    if (meter.tip != 0) {
        setYellow();
        drawText(amountX, row, scale, formatLine("+${:0d}", meter.tip).view());
    }
}
