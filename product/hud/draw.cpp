/*
 * Passes text, colour and box requests on to the host natives, with every colour setter ending in
 * the three-integer setColour.
 */
#include "hud/draw.h"

#include "host/natives.h"

void drawText(float x, float y, float scale, const char* text) {
    // One scale goes to both axes, and it has to be set ahead of the text it applies to.
    SetTextScale(scale, scale);
    DisplayText(x, y, text);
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
