/*
 * Draws the fare meter as rows of label, value and dollar amount, stepping down from the panel
 * origin. While the base fare is 0 it stops after a passenger count; otherwise it runs from the
 * destination header to the total and tip. Each changing figure goes through keptText with a
 * KeptLine of its own, so the caller must hand in the same MeterLines every frame for texts to be
 * reused.
 */
#include "hud/meter_panel.h"

#include "hud/draw.h"

namespace {
constexpr float kValueColumnDx = 0.11f;
constexpr float kAmountColumnDx = 0.06f;
constexpr float kHeaderDy = 0.05f;
constexpr float kRowStep = 0.025f;

// The key is twice the hundredths plus the sign bit: 12.5 gives 2500 and "$12.50". An amount on a
// half cent, such as 0.125, gets kUnknownShown and is formatted on every draw.
const char* dollars(KeptLine& kept, float amount) {
    return keptText(kept, hundredthsShown(amount), [amount](TextLine& line) { formatInto(line, "${:.2f}", amount); });
}
}  // namespace

void drawMeter(const HudView& hud, PanelOrigin origin, const MeterValues& meter, MeterLines& lines) {
    const float scale = hud.textScale;
    const float labelX = origin.x;
    const float valueX = labelX + kValueColumnDx;
    const float amountX = valueX + kAmountColumnDx;
    const float headerY = origin.y + kHeaderDy;
    float row = headerY + kRowStep;
    const std::uint32_t passengers = meter.passengerCount;

    if (meter.baseFare == 0.0f) {
        setLightBlue();
        // Kept apart from lines.passengers: both use the bare count as key, so a shared buffer
        // would go on showing "3 passengers" where "3" is due.
        drawText(labelX, row, scale, keptText(lines.passengersOnly, passengers, [passengers](TextLine& line) {
                     formatInto(line, "{} passengers", passengers);
                 }));
        return;
    }

    setLightBlue();
    drawText(labelX, headerY, scale, meter.destinationName);

    drawText(labelX, row, scale, "passengers:");
    setLightBlue();
    drawText(valueX, row, scale,
             keptText(lines.passengers, passengers, [passengers](TextLine& line) { formatInto(line, "{}", passengers); }));
    drawText(amountX, row, scale, dollars(lines.baseFare, meter.baseFare));

    row += kRowStep;
    drawText(labelX, row, scale, "distance:");
    if (meter.distanceFare > 0.0f) drawText(amountX, row, scale, dollars(lines.distanceFare, meter.distanceFare));
    setLightBlue();
    const double miles = meter.distanceMiles;
    drawText(valueX, row, scale, keptText(lines.distance, hundredthsShown(miles), [miles](TextLine& line) {
                 formatInto(line, "{:.2f}mi", miles);
             }));

    row += kRowStep;
    drawText(labelX, row, scale, "slow traffic:");
    if (meter.slowTrafficFare > 0.0f) drawText(amountX, row, scale, dollars(lines.slowTrafficFare, meter.slowTrafficFare));
    setLightBlue();
    // m:ss of whole seconds
    const std::uint32_t seconds = meter.slowTrafficMs / 1000u;
    // 125900 ms is 125 whole seconds, shown as 2:05. Keyed by seconds, the text stands until that
    // number changes.
    drawText(valueX, row, scale, keptText(lines.slowTrafficClock, seconds, [seconds](TextLine& line) {
                 formatInto(line, "{}:{:02d}", seconds / 60u, seconds % 60u);
             }));

    // The step is taken with or without a surcharge, so the fare row stays at origin.y + 0.175.
    row += kRowStep;
    if (meter.weekdaySurcharge != 0.0f) {
        drawText(labelX, row, scale, "+ Weekday");
        drawText(amountX, row, scale, dollars(lines.weekdaySurcharge, meter.weekdaySurcharge));
    } else if (meter.nightSurcharge != 0.0f) {
        drawText(labelX, row, scale, "+ Night");
        drawText(amountX, row, scale, dollars(lines.nightSurcharge, meter.nightSurcharge));
    }

    row += kRowStep;
    drawText(labelX, row, scale, "fare:");
    setLightRed();
    drawText(valueX, row, scale, dollars(lines.total, meter.total));
    if (meter.tip != 0) {
        setYellow();
        const std::int32_t tip = meter.tip;
        drawText(amountX, row, scale, keptText(lines.tip, tip, [tip](TextLine& line) { formatInto(line, "+${:0d}", tip); }));
    }
}
