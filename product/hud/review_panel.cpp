/*
 * Draws a box, a title and ten lines of label and value. A single y runs through the drawLine
 * calls, each moving it down before drawing, so the order of the calls is the order on screen and
 * an added line pushes down those after it.
 */
#include "hud/review_panel.h"

#include "hud/draw.h"

namespace {
constexpr double kFirstLineGap = 0.005;

// One line: y moves down a step, then the label and the value.
void drawLine(const ReviewLayout& layout, float scale, KeptLine& kept, std::int32_t value, float& y,
              const char* label) {
    y += layout.lineStep;
    drawText(layout.panelX, y, scale, label);
    drawText(layout.valueX, y, scale,
             keptText(kept, value, [value](TextLine& line) { formatInto(line, "{}", value); }));
}
}  // namespace

void drawReview(const HudView& hud, const ReviewLayout& layout, const ReviewValues& review, ReviewLines& lines) {
    const float scale = hud.reviewScale;
    // The layout gives a top-left corner but drawBox takes a centre: by default 0.21 + 0.12 -
    // 0.005 puts it at 0.325, with the box reaching from 0.205 to 0.445.
    drawBox(layout.panelX + layout.panelWidth * 0.5f - layout.panelInset,
            layout.panelY + layout.panelHeight * 0.5f - layout.panelInset, layout.panelWidth, layout.panelHeight,
            kReviewBoxAlpha);
    drawText(layout.panelX, layout.titleY, scale, "Review");
    float y = static_cast<float>(layout.titleY + kFirstLineGap);
    drawLine(layout, scale, lines.carCondition, review.carCondition, y, "car condition:");
    drawLine(layout, scale, lines.drivingSkill, review.drivingSkill, y, "driving skill:");
    drawLine(layout, scale, lines.carCleanliness, review.carCleanliness, y, "car cleanliness:");
    drawLine(layout, scale, lines.vip, review.vip, y, "vip:");
    drawLine(layout, scale, lines.wealthGap, review.wealthGap, y, "wealth gap:");
    drawLine(layout, scale, lines.policeDribble, review.policeDribble, y, "police dribble:");
    drawLine(layout, scale, lines.timeBonus, review.timeBonus, y, "time bonus");
    drawLine(layout, scale, lines.distanceBonus, review.distanceBonus, y, "distance bonus:");
    drawLine(layout, scale, lines.score, review.score, y, "score:");
    // By default the tenth step ends at 0.215 + 10 * 0.02 = 0.415, above the box's lower edge at
    // 0.445.
    drawLine(layout, scale, lines.tip, review.tip, y, "tip:");
}
