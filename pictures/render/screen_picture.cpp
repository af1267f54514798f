#include "render/screen_picture.h"

#include <cstdio>
#include <string>

#include "render/hud_layer.h"
#include "render/ink.h"
#include "render/mini_map.h"
#include "render/street_view.h"

namespace {

// Pixels on a 1280 pixel wide screen.
constexpr double kClockPx = 22.0;
constexpr double kAreaLabelPx = 20.0;
constexpr double kLabelMargin = 14.0;

// White text with a dark shadow, placed by its baseline's left end.
void label(cairo_t* cr, double x, double baseline, const std::string& text, double ui) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0.75);
    cairo_move_to(cr, x + 1.5 * ui, baseline + 1.5 * ui);
    cairo_show_text(cr, text.c_str());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text.c_str());
    cairo_new_path(cr);  // showing text leaves a current point behind
}

// The game clock in the top-right corner; the name of the area the taxi is
// in above the map.
void drawWorldLabels(cairo_t* cr, const CityScene& city, const TraceWorld& world, const StreetView& view) {
    const double ui = uiScale(view.size);
    cairo_save(cr);
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    if (world.clock) {
        char clock[16];
        std::snprintf(clock, sizeof clock, "%02d:%02d", world.clock->hour, world.clock->minute);
        cairo_set_font_size(cr, kClockPx * ui);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, clock, &extents);
        label(cr, view.size.width - kLabelMargin * ui - extents.x_advance, (kLabelMargin + kClockPx) * ui, clock, ui);
    }
    const std::string area = areaNameAt(city.map, view.centre);
    if (const auto map = miniMapPlace(city.map, view.size); map && !area.empty()) {
        cairo_set_font_size(cr, kAreaLabelPx * ui);
        label(cr, map->x, map->y - 8 * ui, area, ui);
    }
    cairo_restore(cr);
}

}  // namespace

void drawScreen(cairo_t* cr, const CityScene& city, const TraceFrame& frame, ScreenSize size) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    cairo_clip(cr);
    if (const auto view = streetViewOf(frame.world, size)) {
        const std::vector<MarkerRoute> routes = markerRoutes(city, frame.world);
        drawStreetView(cr, city, frame.world, *view, routes);
        drawMiniMap(cr, city, frame.world, *view, routes);
        drawWorldLabels(cr, city, frame.world, *view);
    } else {
        drawPlainBackground(cr, size);
    }
    drawHud(cr, frame, size);
    cairo_restore(cr);
}
