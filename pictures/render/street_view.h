#pragma once
// The top-down street view a player would see around the taxi: north up,
// kStreetViewMetres across, centred on the taxi (on the player when there is
// no taxi). The streets with their pavements and area names, the routes, the
// markers, the pedestrians coloured by state, the player on foot and the
// taxi with whoever sits in it.
#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "trace/draw_trace.h"
#include "render/city_scene.h"
#include "render/screen_size.h"

inline constexpr double kStreetViewMetres = 200.0;  // across the screen's width

struct StreetView {
    MapPoint centre;  // the world point at the screen's centre
    double pixelsPerMetre = 1.0;
    ScreenSize size;
};

// None when the world has neither a taxi nor the player on foot.
std::optional<StreetView> streetViewOf(const TraceWorld& world, ScreenSize size);

// A world point's place on the screen, in pixels from the top-left corner.
MapPoint toScreen(const StreetView& view, MapPoint world);

// The four corners of the ground the view shows, in metres (for the map).
struct ViewBounds {
    double minX, minY, maxX, maxY;
};
ViewBounds viewBounds(const StreetView& view);

void drawStreetView(cairo_t* cr, const CityScene& city, const TraceWorld& world, const StreetView& view,
                    const std::vector<MarkerRoute>& routes);

// The name of the area at a point, or empty.
std::string areaNameAt(const TraceMap& map, MapPoint at);
