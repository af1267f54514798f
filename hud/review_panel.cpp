#include "hud/review_panel.h"

#include <array>

#include "hud/draw.h"
#include "hud/text_line.h"

namespace {
constexpr double kFirstLineGap = 0.005;
constexpr int kLineCount = 10;

// The value of each line, kept until it changes.
std::array<KeptLine, kLineCount> values;

// One line: y moves down a step, then the label and the value.
void drawLine(const ReviewLayout& layout, int index, std::int32_t value, float& y, const char* label) {
    y += layout.lineStep;
    drawText(layout.panelX, y, layout.textScale, label);
    drawText(layout.valueX, y, layout.textScale,
             keptText(values[index], value, [value](TextLine& line) { formatInto(line, "{}", value); }));
}
}  // namespace

void drawReview(const ReviewLayout& layout, const ReviewValues& review) {
    drawBox(layout.panelX + layout.panelWidth * 0.5f - layout.panelInset,
            layout.panelY + layout.panelHeight * 0.5f - layout.panelInset, layout.panelWidth, layout.panelHeight,
            kReviewBoxAlpha);
    drawText(layout.panelX, layout.titleY, layout.textScale, "Review");
    float y = static_cast<float>(layout.titleY + kFirstLineGap);
    drawLine(layout, 0, review.carCondition, y, "car condition:");
    drawLine(layout, 1, review.drivingSkill, y, "driving skill:");
    drawLine(layout, 2, review.carCleanliness, y, "car cleanliness:");
    drawLine(layout, 3, review.vip, y, "vip:");
    drawLine(layout, 4, review.wealthGap, y, "wealth gap:");
    drawLine(layout, 5, review.policeDribble, y, "police dribble:");
    drawLine(layout, 6, review.timeBonus, y, "time bonus");
    drawLine(layout, 7, review.distanceBonus, y, "distance bonus:");
    drawLine(layout, 8, review.score, y, "score:");
    drawLine(layout, 9, review.tip, y, "tip:");
}
