#include "hud/review_panel.h"

#include "hud/draw.h"
#include "hud/text_line.h"

namespace {
constexpr double kFirstLineGap = 0.005;

// One line: y moves down a step, then the label and the value.
void drawLine(const ReviewLayout& layout, std::int32_t value, float& y, const char* label) {
    y += layout.lineStep;
    drawText(layout.panelX, y, layout.textScale, label);
    drawText(layout.valueX, y, layout.textScale, formatLine("{}", value).view());
}
}  // namespace

void drawReview(const ReviewLayout& layout, const ReviewValues& review) {
    drawBox(layout.panelX + layout.panelWidth * 0.5f - layout.panelInset,
            layout.panelY + layout.panelHeight * 0.5f - layout.panelInset, layout.panelWidth, layout.panelHeight,
            kReviewBoxAlpha);
    drawText(layout.panelX, layout.titleY, layout.textScale, "Review");
    float y = static_cast<float>(layout.titleY + kFirstLineGap);
    drawLine(layout, review.carCondition, y, "car condition:");
    drawLine(layout, review.drivingSkill, y, "driving skill:");
    drawLine(layout, review.carCleanliness, y, "car cleanliness:");
    drawLine(layout, review.vip, y, "vip:");
    drawLine(layout, review.wealthGap, y, "wealth gap:");
    drawLine(layout, review.policeDribble, y, "police dribble:");
    drawLine(layout, review.timeBonus, y, "time bonus");
    drawLine(layout, review.distanceBonus, y, "distance bonus:");
    drawLine(layout, review.score, y, "score:");
    drawLine(layout, review.tip, y, "tip:");
}
