#pragma once
// Drawing primitives: one text line, one text colour, one black box. Every
// visible panel issues them again each frame; nothing is retained.
#include <cstdint>

#include "hud/palette.h"

// Alphas of the two kinds of panel box.
inline constexpr std::int32_t kPanelBoxAlpha = 182;
inline constexpr std::int32_t kReviewBoxAlpha = 200;
// Size of the title's and the result's panel box, in screen fractions.
inline constexpr float kPanelBoxWidth = 0.24f;
inline constexpr float kPanelBoxHeight = 0.2f;

// Text placed by its top-left corner, in screen fractions, at one scale for
// both axes. The text is NUL-terminated and lives through the call: a
// literal, a TextLine (hud/text_line.h) or a text the job keeps.
void drawText(float x, float y, float scale, const char* text);
// Colour of the next text line.
void setColour(std::int32_t r, std::int32_t g, std::int32_t b);
void setColour(Colour colour);
void setGrey();
void setLightRed();
void setLightBlue();
void setYellow();
// A black box placed by its centre.
void drawBox(float centreX, float centreY, float width, float height, std::int32_t alpha);
