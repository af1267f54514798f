/*
 * Draws the city map by finding the bounds of its streets and areas, fitting them into a box of
 * fixed width at the bottom left and projecting world positions into that box. miniMapPlace works
 * out the box on its own, so that a caller can line other things up with it, as the area label
 * does. drawMiniMap uses the same box and passes one projection to its helpers. They paint from
 * the ground up: areas and streets, routes and markers, the view's frame, then the taxi and the
 * player, each over what came before.
 */
#include "render/mini_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "render/ink.h"
#include "render/world_palette.h"

namespace {

// Pixels on a 1280 pixel wide screen.
constexpr double kMargin = 14.0;
constexpr double kWidth = 300.0;
constexpr double kArrow = 8.0;
constexpr double kMarkerRadius = 4.0;
constexpr Rgb kBackground = rgb(18, 22, 26);
constexpr double kBackgroundAlpha = 0.88;

// Starts inside out, so the first point added sets all four sides. With no points the maximum
// stays below the minimum, which miniMapPlace takes as nothing to show.
struct Bounds {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
    void add(double x, double y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

Bounds mapBounds(const TraceMap& map) {
    Bounds bounds;
    for (const TraceStreet& s : map.streets) {
        bounds.add(s.x1, s.y1);
        bounds.add(s.x2, s.y2);
    }
    for (const TraceArea& a : map.areas) {
        bounds.add(a.minX, a.minY);
        bounds.add(a.maxX, a.maxY);
    }
    return bounds;
}

// World metres to map pixels, north up.
struct MapProjection {
    Bounds bounds;
    MiniMapPlace place;
    MapPoint operator()(double x, double y) const {
        // One scale serves both axes because miniMapPlace gave the box the city's proportions. A
        // city 3000 m wide on a 300 pixel map gets 0.1 pixels per metre. The width can't be zero
        // here, since such a map has no place.
        const double scale = place.width / (bounds.maxX - bounds.minX);
        // World y grows to the north and cairo's y grows downward, so minY lands on the box's
        // bottom edge and maxY on its top.
        return {place.x + (x - bounds.minX) * scale, place.y + place.height - (y - bounds.minY) * scale};
    }
};

}  // namespace

std::optional<MiniMapPlace> miniMapPlace(const TraceMap& map, ScreenSize size) {
    const Bounds bounds = mapBounds(map);
    // Turns away an empty map and also a flat one, such as a single street running due east, whose
    // box would have no height.
    if (!(bounds.maxX > bounds.minX) || !(bounds.maxY > bounds.minY)) return std::nullopt;
    const double ui = uiScale(size);
    const double width = kWidth * ui;
    // The height follows from the city's shape: 3000 m by 1500 m at a width of 300 pixels gives
    // 150.
    const double height = width * (bounds.maxY - bounds.minY) / (bounds.maxX - bounds.minX);
    return MiniMapPlace{kMargin * ui, size.height - kMargin * ui - height, width, height};
}

namespace {

// The areas, the one the street view is in lit, and the streets.
void drawCity(cairo_t* cr, const TraceMap& map, const StreetView& view, const MapProjection& project, double ui) {
    cairo_set_line_width(cr, 0.8 * ui);
    for (const TraceArea& area : map.areas) {
        const MapPoint a = project(area.minX, area.minY);
        const MapPoint b = project(area.maxX, area.maxY);
        // The flip in y makes the area's maximum corner the upper one on screen, so the rectangle
        // starts at b.y.
        cairo_rectangle(cr, a.x, b.y, b.x - a.x, a.y - b.y);
        // The upper edges are left out, so a point on the border between two neighbouring areas
        // lights just one of them.
        const bool here = view.centre.x >= area.minX && view.centre.x < area.maxX && view.centre.y >= area.minY &&
                          view.centre.y < area.maxY;
        setRgb(cr, palette::kAreaName, here ? 0.14 : 0.0);
        cairo_fill_preserve(cr);
        setRgb(cr, palette::kAreaBorder, 0.35);
        cairo_stroke(cr);
    }
    setRgb(cr, palette::kPavement, 0.55);
    cairo_set_line_width(cr, 0.7 * ui);
    for (const TraceStreet& street : map.streets) {
        const MapPoint a = project(street.x1, street.y1);
        const MapPoint b = project(street.x2, street.y2);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
    }
    // All streets are stroked as one path. The colour is partly transparent, and separate strokes
    // would look brighter wherever streets cross.
    cairo_stroke(cr);
}

// The markers' routes, then the markers.
void drawMarkersAndRoutes(cairo_t* cr, const TraceWorld& world, const std::vector<MarkerRoute>& routes,
                          const MapProjection& project, double ui) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2.4 * ui);
    for (const MarkerRoute& route : routes) {
        for (std::size_t i = 0; i < route.points.size(); ++i) {
            const MapPoint p = project(route.points[i].x, route.points[i].y);
            if (i == 0) {
                cairo_move_to(cr, p.x, p.y);
            } else {
                cairo_line_to(cr, p.x, p.y);
            }
        }
        setRgb(cr, palette::markerColour(route.marker.colour));
        // Stroking clears the path, so the next route starts fresh with its own colour.
        cairo_stroke(cr);
    }
    for (const TraceMarker& marker : world.markers) {
        const MapPoint p = project(marker.x, marker.y);
        cairo_arc(cr, p.x, p.y, kMarkerRadius * ui, 0, 2 * std::numbers::pi);
        setRgb(cr, palette::markerColour(marker.colour));
        cairo_fill_preserve(cr);
        setRgb(cr, rgb(255, 255, 255));
        cairo_set_line_width(cr, 1.0 * ui);
        cairo_stroke(cr);
    }
}

// The ground the street view shows, as a frame.
void drawViewFrame(cairo_t* cr, const StreetView& view, const MapProjection& project, double ui) {
    // The view can reach past the city's edge; the clip set in drawMiniMap cuts off that part of
    // the frame.
    const ViewBounds shown = viewBounds(view);
    const MapPoint a = project(shown.minX, shown.minY);
    const MapPoint b = project(shown.maxX, shown.maxY);
    setRgb(cr, rgb(255, 255, 255), 0.8);
    cairo_set_line_width(cr, 1.0 * ui);
    cairo_rectangle(cr, a.x, b.y, b.x - a.x, a.y - b.y);
    cairo_stroke(cr);
}

// The taxi as an arrow along its heading, and the player on foot as a dot.
void drawTaxiAndPlayer(cairo_t* cr, const TraceWorld& world, const MapProjection& project, double ui) {
    if (world.taxi) {
        const TraceTaxi& taxi = *world.taxi;
        const MapPoint p = project(taxi.x, taxi.y);
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        // Headings grow counterclockwise from north, while a positive angle in cairo turns
        // clockwise on screen, hence the minus: heading 90 points the arrow left, to the west.
        cairo_rotate(cr, -taxi.heading * std::numbers::pi / 180.0);
        const double s = kArrow * ui;
        cairo_move_to(cr, 0, -s);
        cairo_line_to(cr, 0.7 * s, 0.75 * s);
        cairo_line_to(cr, 0, 0.35 * s);
        cairo_line_to(cr, -0.7 * s, 0.75 * s);
        cairo_close_path(cr);
        // The path outlives the restore, which takes back just the shift and the turn, so the
        // arrow can still be filled and outlined.
        cairo_restore(cr);
        setRgb(cr, taxi.wrecked ? palette::kWreck : palette::kTaxi);
        cairo_fill_preserve(cr);
        setRgb(cr, palette::kOutline);
        cairo_set_line_width(cr, 1.0 * ui);
        cairo_stroke(cr);
    }
    if (world.playerOnFoot) {
        const MapPoint p = project(world.playerOnFoot->x, world.playerOnFoot->y);
        cairo_arc(cr, p.x, p.y, 3 * ui, 0, 2 * std::numbers::pi);
        setRgb(cr, palette::kPlayer);
        cairo_fill(cr);
    }
}

}  // namespace

void drawMiniMap(cairo_t* cr, const CityScene& city, const TraceWorld& world, const StreetView& view,
                 const std::vector<MarkerRoute>& routes) {
    const auto place = miniMapPlace(city.map, view.size);
    if (!place) return;
    const MapProjection project{mapBounds(city.map), *place};
    const double ui = uiScale(view.size);
    cairo_save(cr);
    cairo_rectangle(cr, place->x, place->y, place->width, place->height);
    setRgb(cr, kBackground, kBackgroundAlpha);
    cairo_fill_preserve(cr);
    // Clipping uses up the box's path, which is why the border adds the rectangle again.
    cairo_clip(cr);
    drawCity(cr, city.map, view, project, ui);
    drawMarkersAndRoutes(cr, world, routes, project, ui);
    drawViewFrame(cr, view, project, ui);
    drawTaxiAndPlayer(cr, world, project, ui);
    // Lifts the clip before the border is drawn; otherwise the outer half of its line would be cut
    // away.
    cairo_restore(cr);
    cairo_rectangle(cr, place->x, place->y, place->width, place->height);
    setRgb(cr, palette::kAreaBorder, 0.8);
    cairo_set_line_width(cr, 1.2 * ui);
    cairo_stroke(cr);
}
