#include "hud/draw.h"

#include <algorithm>

#include "host/natives.h"

namespace {
// The longest line the HUD hands to the host; longer texts (a host place name
// could be anything) are cut rather than overrun.
constexpr std::size_t kMaxLineChars = 127;
}  // namespace

void drawText(float x, float y, float scale, std::string_view text) {
    char line[kMaxLineChars + 1];
    const std::size_t length = std::min(text.size(), kMaxLineChars);
    std::copy_n(text.data(), length, line);
    line[length] = '\0';
    SetTextScale(scale, scale);
    DisplayText(x, y, line);
}

void setColour(std::int32_t r, std::int32_t g, std::int32_t b) { SetTextColour(r, g, b, 255); }
void setColour(Colour colour) { setColour(colour.r, colour.g, colour.b); }
void setGrey() { setColour(palette::grey); }
void setLightRed() { setColour(palette::lightRed); }
void setLightBlue() { setColour(palette::lightBlue); }
void setYellow() { setColour(palette::yellow); }

void drawBox(float centreX, float centreY, float width, float height, std::int32_t alpha) {
    DrawRect(centreX, centreY, width, height, alpha);
}
