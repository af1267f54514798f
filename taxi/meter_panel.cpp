// The fare meter, drawn inside the job's panel box during pickup, the ride
// and the result screen.
#include "hud/draw.h"
#include "hud/hud_view.h"
#include "hud/text_line.h"
#include "taxi/mission_state.h"

namespace {
// Offsets from the panel's origin. With the default origin of 0.008 and 0.002, values start at x
// 0.118, amounts at 0.178, and the first row lies at y 0.077.
constexpr float kValueColumnDx = 0.11f;
constexpr float kAmountColumnDx = 0.06f;
constexpr float kHeaderDy = 0.05f;
constexpr float kRowStep = 0.025f;

// The slow-traffic clock, m:ss.
TextLine slowTrafficClock(std::uint32_t slowTrafficMs) {
    // Part seconds are dropped and minutes do not roll over into hours: 125900 ms shows as 2:05,
    // and 3725000 ms as 62:05.
    const std::uint32_t seconds = slowTrafficMs / 1000u;
    return formatLine("{}:{:02d}", seconds / 60u, seconds % 60u);
}
}  // namespace

void HudView::drawMeter() const {
    const HudBindings& bound = mission.hudBindings;
    const Trip& trip = bound.trip;
    const float labelX = bound.hudOriginX;
    const float valueX = labelX + kValueColumnDx;
    const float amountX = valueX + kAmountColumnDx;
    const float headerY = bound.hudOriginY + kHeaderDy;
    float row = headerY + kRowStep;

    // The base fare is exactly zero until updateFare runs with a passenger, and again after
    // finishFare has set the count to zero for a lost fare. In both cases only the passenger count
    // is shown.
    if (trip.baseFare == 0.0f) {
        setLightBlue();
        drawText(labelX, row, textScale, formatLine("{} passengers", trip.passengerCount).view());
        return;
    }

    setLightBlue();
    drawText(labelX, headerY, textScale, bound.destinationName);

    drawText(labelX, row, textScale, "passengers:");
    setLightBlue();
    drawText(valueX, row, textScale, formatLine("{}", trip.passengerCount).view());
    drawText(amountX, row, textScale, formatLine("${:.2f}", trip.baseFare).view());

    row += kRowStep;
    drawText(labelX, row, textScale, "distance:");
    if (trip.distanceFare > 0.0f) drawText(amountX, row, textScale, formatLine("${:.2f}", trip.distanceFare).view());
    setLightBlue();
    drawText(valueX, row, textScale, formatLine("{:.2f}mi", trip.distanceMetres / kMetresPerMile).view());

    row += kRowStep;
    drawText(labelX, row, textScale, "slow traffic:");
    if (trip.slowTrafficFare > 0.0f) {
        drawText(amountX, row, textScale, formatLine("${:.2f}", trip.slowTrafficFare).view());
    }
    setLightBlue();
    drawText(valueX, row, textScale, slowTrafficClock(trip.slowTrafficMs).view());

    // The row advances even without a surcharge, so the fare line keeps its place, four steps
    // below the first row.
    row += kRowStep;
    // One row is enough for both surcharges: the Trip constructor sets the weekday flag only for
    // hours 16 to 19 and the night flag only before 6 or from 20.
    if (trip.weekdaySurcharge != 0.0f) {
        drawText(labelX, row, textScale, "+ Weekday");
        drawText(amountX, row, textScale, formatLine("${:.2f}", trip.weekdaySurcharge).view());
    } else if (trip.nightSurcharge != 0.0f) {
        drawText(labelX, row, textScale, "+ Night");
        drawText(amountX, row, textScale, formatLine("${:.2f}", trip.nightSurcharge).view());
    }

    row += kRowStep;
    drawText(labelX, row, textScale, "fare:");
    setLightRed();
    // The total excludes the tip, which stands beside it in its own column once there is one.
    drawText(valueX, row, textScale, formatLine("${:.2f}", trip.total).view());
    if (trip.review.tip != 0) {
        setYellow();
        drawText(amountX, row, textScale, formatLine("+${:0d}", trip.review.tip).view());
    }
}
