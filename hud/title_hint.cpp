/*
 * Draws the panel's title with its box, the main hint and the quit hint, all hung from one origin
 * in the mission's hudBindings. The origin is read again on each call, so a changed origin moves
 * these parts at their next drawing.
 */
#include "hud/draw.h"
#include "hud/hud_view.h"
#include "taxi/mission_state.h"

namespace {
constexpr std::string_view kTitle = "Revi Voruvoz";
constexpr std::string_view kQuitHint = "[backspace] to quit";
// Offsets from the panel origin; added in double and stored as float.
constexpr double kBoxCentreDx = 0.115;
// With the sizes below, the box runs from 0.005 left of the origin to 0.235 right of it, and from
// the origin's own height down to 0.2 below.
constexpr double kBoxCentreDy = 0.1;
constexpr float kBoxWidth = 0.24f;
constexpr float kBoxHeight = 0.2f;
constexpr double kHintDy = 0.026;
constexpr double kQuitHintDy = 0.1;

// The float origin widens to double for the sum, so rounding to float happens once, at the end.
float offset(float origin, double delta) { return static_cast<float>(origin + delta); }
}  // namespace

void HudView::drawTitle() const {
    const HudBindings& bound = mission.hudBindings;
    drawText(bound.hudOriginX, bound.hudOriginY, textScale, kTitle);
    drawBox(offset(bound.hudOriginX, kBoxCentreDx), offset(bound.hudOriginY, kBoxCentreDy), kBoxWidth, kBoxHeight,
            kPanelBoxAlpha);
}

void HudView::drawHint(std::string_view text) const {
    const HudBindings& bound = mission.hudBindings;
    setYellow();
    drawText(bound.hudOriginX, offset(bound.hudOriginY, kHintDy), textScale, text);
}

void HudView::drawQuitHint() const {
    const HudBindings& bound = mission.hudBindings;
    setGrey();
    drawText(bound.hudOriginX, offset(bound.hudOriginY, kQuitHintDy), hintScale, kQuitHint);
}
