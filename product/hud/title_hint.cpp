/*
 * Draws the job panel's title, box and two hints, each placed by an offset from one origin, so the
 * panel moves as a whole.
 */
#include "hud/title_hint.h"

#include "hud/draw.h"

namespace {
constexpr const char* kTitle = "Revi Voruvoz";
constexpr const char* kQuitHint = "[backspace] to quit";
// Offsets from the panel origin; added in double and stored as float.
constexpr double kBoxCentreDx = 0.115;
// Half of kPanelBoxHeight, which puts the box's top edge at origin.y; changing the height alone
// would shift that edge.
constexpr double kBoxCentreDy = 0.1;
constexpr double kHintDy = 0.026;
// Also the height of the meter's distance row: 0.05 + 0.025 + 0.025.
constexpr double kQuitHintDy = 0.1;

float offset(float origin, double delta) { return static_cast<float>(origin + delta); }
}  // namespace

void drawTitle(const HudView& hud, PanelOrigin origin) {
    drawText(origin.x, origin.y, hud.textScale, kTitle);
    drawBox(offset(origin.x, kBoxCentreDx), offset(origin.y, kBoxCentreDy), kPanelBoxWidth, kPanelBoxHeight, kPanelBoxAlpha);
}

void drawHint(const HudView& hud, PanelOrigin origin, const char* text) {
    setYellow();
    drawText(origin.x, offset(origin.y, kHintDy), hud.textScale, text);
}

void drawQuitHint(const HudView& hud, PanelOrigin origin) {
    setGrey();
    drawText(origin.x, offset(origin.y, kQuitHintDy), hud.hintScale, kQuitHint);
}
