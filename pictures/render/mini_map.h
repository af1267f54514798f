#pragma once
// The small map of the whole city in the bottom-left corner: the streets,
// the areas, the routes and markers, the taxi as an arrow and the ground the
// street view shows.
#include <cairo.h>

#include <optional>
#include <vector>

#include "trace/draw_trace.h"
#include "render/city_scene.h"
#include "render/street_view.h"

// Where the map sits on the screen, in pixels.
struct MiniMapPlace {
    double x = 0.0;  // left
    double y = 0.0;  // top
    double width = 0.0;
    double height = 0.0;
};

// None when the map has no streets or areas to show.
std::optional<MiniMapPlace> miniMapPlace(const TraceMap& map, ScreenSize size);

void drawMiniMap(cairo_t* cr, const CityScene& city, const TraceWorld& world, const StreetView& view,
                 const std::vector<MarkerRoute>& routes);
