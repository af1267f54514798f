/*
 * Paints a frame's boxes and then its text lines with cairo, so a box never covers text. Places
 * and box sizes are screen fractions multiplied by the pixel size, which lets one frame fit any
 * resolution. The typeface is chosen once before the text loop, and each line then sets only its
 * own glyph size. Colours pass through one clamp that turns 0..255 into cairo's 0..1.
 */
#include "render/hud_layer.h"

#include <algorithm>

#include "render/ink.h"

namespace {

constexpr double kShadowOffset = 1.0;  // pixels, down and right
constexpr double kShadowAlpha = 0.6;

double channel(std::int32_t value) { return std::clamp(value, 0, 255) / 255.0; }

void setColour(cairo_t* cr, const TraceColour& colour) {
    cairo_set_source_rgba(cr, channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a));
}

void drawRect(cairo_t* cr, const TraceRect& rect, ScreenSize size) {
    setColour(cr, rect.colour);
    // A box is given by its centre, but cairo wants the top-left corner: centre 0.5 and width 0.2
    // on 1280 pixels start at 512 and run 256 wide.
    cairo_rectangle(cr, (rect.centreX - rect.width / 2) * size.width, (rect.centreY - rect.height / 2) * size.height,
                    rect.width * size.width, rect.height * size.height);
    cairo_fill(cr);
}

// Text sits by its top-left corner; its scales set the glyph width and height.
void drawText(cairo_t* cr, const TraceText& text, ScreenSize size) {
    const double pixelsPerScale = size.height / kScreenHeightsPerTextScale;
    cairo_matrix_t font;
    cairo_matrix_init_scale(&font, text.scaleX * pixelsPerScale, text.scaleY * pixelsPerScale);
    cairo_set_font_matrix(cr, &font);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    const double x = text.x * size.width;
    // Cairo places text by its baseline, so the font's ascent is added to the top edge.
    const double baseline = text.y * size.height + extents.ascent;

    // The shadow is scaled by the text's own alpha, so it fades along with the text.
    cairo_set_source_rgba(cr, 0, 0, 0, kShadowAlpha * channel(text.colour.a));
    cairo_move_to(cr, x + kShadowOffset, baseline + kShadowOffset);
    cairo_show_text(cr, text.text.c_str());
    setColour(cr, text.colour);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text.text.c_str());
}

}  // namespace

void drawHud(cairo_t* cr, const TraceFrame& frame, ScreenSize size) {
    cairo_save(cr);
    for (const TraceRect& rect : frame.rects) drawRect(cr, rect, size);
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    for (const TraceText& text : frame.texts) drawText(cr, text, size);
    cairo_restore(cr);
}

void drawPlainBackground(cairo_t* cr, ScreenSize size) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, size.height);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.36, 0.40, 0.45);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.22, 0.24, 0.27);
    cairo_set_source(cr, sky);
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
}
