/*
 * Draws two overlays with cairo, each with one centred line of text on a dark band. Both functions
 * pick a font face, then hand sizes scaled by uiScale to a shared helper that measures the text,
 * paints the band and writes on it. Each works between cairo_save and cairo_restore, so its font
 * and colour don't carry over into later drawing.
 */
#include "play/overlay.h"

#include <string>

namespace {

constexpr const char* kFont = "DejaVu Sans";
// Pixels on a 1280 pixel wide screen.
constexpr double kLegendPx = 12.0;
constexpr double kLegendPad = 5.0;
constexpr double kNoticePx = 40.0;

// Text centred across the screen, its baseline at `baseline`, on a dark band.
void centredOnBand(cairo_t* cr, std::string_view text, double px, double baseline, double pad, ScreenSize size) {
    // A string_view need not end in a null byte, which cairo's text calls rely on.
    const std::string line(text);
    cairo_set_font_size(cr, px);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, line.c_str(), &extents);
    const double x = (size.width - extents.x_advance) / 2;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_rectangle(cr, x - 2 * pad, baseline - px - pad, extents.x_advance + 4 * pad, px + 2.5 * pad);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, line.c_str());
    // cairo_show_text leaves a current point behind, and cairo_restore doesn't clear the path.
    cairo_new_path(cr);
}

}  // namespace

void drawKeyLegend(cairo_t* cr, ScreenSize size) {
    const double ui = uiScale(size);
    cairo_save(cr);
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // At a scale of 1 the baseline is 12 + 5 = 17, so the band starts at 17 - 12 - 5 = 0, flush
    // with the top edge, and is 12 + 12.5 = 24.5 high.
    centredOnBand(cr, kKeyLegend, kLegendPx * ui, (kLegendPx + kLegendPad) * ui, kLegendPad * ui, size);
    cairo_restore(cr);
}

void drawPauseNotice(cairo_t* cr, ScreenSize size) {
    const double ui = uiScale(size);
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    cairo_fill(cr);
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    centredOnBand(cr, "Paused: P goes on, Esc closes", kNoticePx * ui, size.height / 2.0, 12 * ui, size);
    cairo_restore(cr);
}
