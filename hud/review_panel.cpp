/*
 * Draws the review as a box, a title and a column of labelled whole numbers, all placed by the
 * caller's ReviewLayout. One running y is handed by reference from line to line, so the order of
 * the drawLine calls is the order on the screen.
 */
#include "hud/review_panel.h"

#include "hud/draw.h"

namespace {
constexpr double kFirstLineGap = 0.005;

// One line: y moves down a step, then the label and the value.
void drawLine(const ReviewLayout& layout, KeptLine& kept, std::int32_t value, float& y, const char* label) {
    // The step comes before the drawing: with titleY 0.5 and lineStep 0.02, the first line lands
    // at 0.525 and the second at 0.545.
    y += layout.lineStep;
    drawText(layout.panelX, y, layout.textScale, label);
    drawText(layout.valueX, y, layout.textScale,
             keptText(kept, value, [value](TextLine& line) { formatInto(line, "{}", value); }));
}
}  // namespace

void drawReview(const ReviewLayout& layout, const ReviewValues& review, ReviewLines& lines) {
    // drawBox wants a centre, while panelX and panelY are where the text starts. The box's left
    // and top edges come out one inset before them: panelX 0.2, width 0.3 and inset 0.01 give
    // centre 0.34 and left edge 0.19.
    drawBox(layout.panelX + layout.panelWidth * 0.5f - layout.panelInset,
            layout.panelY + layout.panelHeight * 0.5f - layout.panelInset, layout.panelWidth, layout.panelHeight,
            kReviewBoxAlpha);
    drawText(layout.panelX, layout.titleY, layout.textScale, "Review");
    float y = static_cast<float>(layout.titleY + kFirstLineGap);
    drawLine(layout, lines.carCondition, review.carCondition, y, "car condition:");
    drawLine(layout, lines.drivingSkill, review.drivingSkill, y, "driving skill:");
    drawLine(layout, lines.carCleanliness, review.carCleanliness, y, "car cleanliness:");
    drawLine(layout, lines.vip, review.vip, y, "vip:");
    drawLine(layout, lines.wealthGap, review.wealthGap, y, "wealth gap:");
    drawLine(layout, lines.policeDribble, review.policeDribble, y, "police dribble:");
    drawLine(layout, lines.timeBonus, review.timeBonus, y, "time bonus");
    drawLine(layout, lines.distanceBonus, review.distanceBonus, y, "distance bonus:");
    drawLine(layout, lines.score, review.score, y, "score:");
    drawLine(layout, lines.tip, review.tip, y, "tip:");
}
