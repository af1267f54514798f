#pragma once
// The "Review" panel of the result screen: the eight parts of a ride's
// review, its score and its tip.
#include <cstdint>

#include "hud/hud_view.h"
#include "hud/text_line.h"

// Where the panel and its lines sit, in screen fractions.
struct ReviewLayout {
    float panelX = 0.008f;      // label column, and the box's left edge before the inset
    float panelY = 0.21f;       // top of the box before the inset
    float panelWidth = 0.2f;
    float panelHeight = 0.24f;
    float panelInset = 0.005f;  // the box's centre is moved up and left by this
    float titleY = 0.21f;       // the "Review" line
    float lineStep = 0.02f;     // between lines; the first line is one step below titleY + 0.005
    float valueX = 0.158f;      // value column
};

// The values shown, in the order of the panel's lines.
struct ReviewValues {
    std::int32_t carCondition = 0;
    std::int32_t drivingSkill = 0;
    std::int32_t carCleanliness = 0;
    std::int32_t vip = 0;
    std::int32_t wealthGap = 0;
    std::int32_t policeDribble = 0;
    std::int32_t timeBonus = 0;
    std::int32_t distanceBonus = 0;
    std::int32_t score = 0;
    std::int32_t tip = 0;
};

// The value of each line, kept until it changes.
struct ReviewLines {
    KeptLine carCondition;
    KeptLine drivingSkill;
    KeptLine carCleanliness;
    KeptLine vip;
    KeptLine wealthGap;
    KeptLine policeDribble;
    KeptLine timeBonus;
    KeptLine distanceBonus;
    KeptLine score;
    KeptLine tip;
};

void drawReview(const HudView& hud, const ReviewLayout& layout, const ReviewValues& review, ReviewLines& lines);
