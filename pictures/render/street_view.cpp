// The street view: the city around the taxi, drawn in the taxi's frame.
//
// Index
//   [SECTION] Sizes and the view's frame
//   [SECTION] The city: streets, areas, routes
//   [SECTION] Who is in it: peds, markers, the taxi
//   [SECTION] The view from outside
#include "render/street_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/ink.h"
#include "render/world_palette.h"

namespace {

// [SECTION] Sizes and the view's frame

// The street in metres: vehicles drive on its line, pedestrians stand on the
// pavements beside it.
constexpr double kRoadHalfWidth = 4.5;
constexpr double kPavementHalfWidth = 7.5;
constexpr double kLaneMarkWidth = 0.25;
constexpr double kLaneDash = 3.0;
constexpr double kRouteWidth = 2.4;
constexpr double kRouteEdge = 0.6;  // the dark edge on either side of the route

// The taxi, drawn somewhat larger than life so that it reads at this scale.
constexpr double kTaxiLength = 7.2;
constexpr double kTaxiWidth = 3.1;
constexpr double kTaxiCorner = 0.7;
constexpr double kSeatSide = 0.75;   // metres from the car's middle line
constexpr double kFrontSeats = 0.9;  // metres ahead of the car's middle
constexpr double kRearSeats = -1.6;

// Figures and icons in pixels on a 1280 pixel wide screen.
constexpr double kPedRadius = 5.0;
constexpr double kPlayerRadius = 6.5;
constexpr double kFigureOutline = 1.2;
constexpr double kSeatRadius = 3.6;
constexpr double kDeadSeatRadius = 5.0;
constexpr double kDeadLength = 10.0;
constexpr double kDeadWidth = 4.5;
constexpr double kHostileOutline = 2.6;
constexpr double kPedMarkerRadius = 11.0;
constexpr double kPedMarkerWidth = 3.5;
constexpr double kPlaceMarkerRadius = 11.0;
constexpr double kPlaceMarkerRing = 26.0;
constexpr double kGroundAreaNamePx = 44.0;
constexpr double kAreaNameAlpha = 0.22;
constexpr double kAreaNameDown = 0.3;  // of the shown part of an area, from its top: clear of the taxi

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The screen direction a heading faces (x right, y down).
MapPoint facing(double headingDegrees) {
    return {-std::sin(radians(headingDegrees)), -std::cos(radians(headingDegrees))};
}

// Cairo's user space becomes the ground at a point: metres, x to the
// right of a thing facing `heading`, y ahead of it.
void enterLocalSpace(cairo_t* cr, const StreetView& view, MapPoint at, double heading) {
    const MapPoint p = toScreen(view, at);
    const double s = view.pixelsPerMetre;
    const double c = std::cos(radians(heading));
    const double n = std::sin(radians(heading));
    cairo_matrix_t m;
    cairo_matrix_init(&m, s * c, -s * n, -s * n, -s * c, p.x, p.y);
    cairo_transform(cr, &m);
}

// [SECTION] The city: streets, areas, routes

void drawStreets(cairo_t* cr, const CityScene& city, const StreetView& view) {
    const double s = view.pixelsPerMetre;
    auto strip = [&](const TraceStreet& street, double halfWidth) {
        const MapPoint a = toScreen(view, {street.x1, street.y1});
        const MapPoint b = toScreen(view, {street.x2, street.y2});
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_set_line_width(cr, 2 * halfWidth * s);
        cairo_stroke(cr);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    setRgb(cr, palette::kPavement);
    for (const TraceStreet& street : city.map.streets) strip(street, kPavementHalfWidth);
    setRgb(cr, palette::kRoad);
    for (const TraceStreet& street : city.map.streets) strip(street, kRoadHalfWidth);

    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    const double dash[] = {kLaneDash * s, kLaneDash * s};
    cairo_set_dash(cr, dash, 2, 0);
    setRgb(cr, palette::kLaneMark, 0.8);
    for (const TraceStreet& street : city.map.streets) strip(street, kLaneMarkWidth / 2);
    cairo_set_dash(cr, nullptr, 0, 0);

    // The crossings are plain road, without lane marks.
    setRgb(cr, palette::kRoad);
    const double half = kRoadHalfWidth * s;
    for (std::size_t node = 0; node < city.graph.nodes.size(); ++node) {
        if (city.graph.nodeStreets[node].size() < 2) continue;
        const MapPoint p = toScreen(view, city.graph.nodes[node]);
        if (p.x < -half || p.y < -half || p.x > view.size.width + half || p.y > view.size.height + half) continue;
        cairo_rectangle(cr, p.x - half, p.y - half, 2 * half, 2 * half);
    }
    cairo_fill(cr);
}

// Each area's name, faint on the ground, in the middle of the part of it
// the view shows; its border as a faint dashed line.
void drawAreas(cairo_t* cr, const CityScene& city, const StreetView& view) {
    const ViewBounds shown = viewBounds(view);
    const double ui = uiScale(view.size);
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, kGroundAreaNamePx * ui);
    for (const TraceArea& area : city.map.areas) {
        const double minX = std::max<double>(area.minX, shown.minX), maxX = std::min<double>(area.maxX, shown.maxX);
        const double minY = std::max<double>(area.minY, shown.minY), maxY = std::min<double>(area.maxY, shown.maxY);
        if (minX >= maxX || minY >= maxY) continue;
        const MapPoint corner1 = toScreen(view, {area.minX, area.minY});
        const MapPoint corner2 = toScreen(view, {area.maxX, area.maxY});
        const double dash[] = {8 * ui, 8 * ui};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 2 * ui);
        setRgb(cr, palette::kAreaBorder, 0.35);
        cairo_rectangle(cr, corner1.x, corner2.y, corner2.x - corner1.x, corner1.y - corner2.y);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);

        const MapPoint place = toScreen(view, {(minX + maxX) / 2, maxY - (maxY - minY) * kAreaNameDown});
        cairo_text_extents_t extents;
        cairo_text_extents(cr, area.name.c_str(), &extents);
        setRgb(cr, palette::kAreaName, kAreaNameAlpha);
        cairo_move_to(cr, place.x - extents.width / 2 - extents.x_bearing, place.y + extents.height / 2);
        cairo_show_text(cr, area.name.c_str());
    }
    cairo_new_path(cr);  // showing text leaves a current point behind
}

void drawRoutes(cairo_t* cr, const StreetView& view, const std::vector<MarkerRoute>& routes) {
    const double s = view.pixelsPerMetre;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const MarkerRoute& route : routes) {
        auto trace = [&] {
            for (std::size_t i = 0; i < route.points.size(); ++i) {
                const MapPoint p = toScreen(view, route.points[i]);
                if (i == 0) {
                    cairo_move_to(cr, p.x, p.y);
                } else {
                    cairo_line_to(cr, p.x, p.y);
                }
            }
        };
        trace();
        setRgb(cr, palette::kOutline, 0.8);
        cairo_set_line_width(cr, (kRouteWidth + 2 * kRouteEdge) * s);
        cairo_stroke(cr);
        trace();
        setRgb(cr, palette::markerColour(route.marker.colour));
        cairo_set_line_width(cr, kRouteWidth * s);
        cairo_stroke(cr);
    }
}

// [SECTION] Who is in it: peds, markers, the taxi

void drawFigure(cairo_t* cr, MapPoint at, double heading, Rgb colour, double radius, double outline, double ui) {
    cairo_arc(cr, at.x, at.y, radius * ui, 0, 2 * std::numbers::pi);
    setRgb(cr, colour);
    cairo_fill_preserve(cr);
    setRgb(cr, palette::kOutline);
    cairo_set_line_width(cr, outline * ui);
    cairo_stroke(cr);
    // Which way it faces: a short dark line from the middle.
    const MapPoint ahead = facing(heading);
    cairo_move_to(cr, at.x, at.y);
    cairo_line_to(cr, at.x + ahead.x * radius * ui, at.y + ahead.y * radius * ui);
    cairo_set_line_width(cr, 1.6 * ui);
    cairo_stroke(cr);
}

// A dead ped lies on the ground: a long shape across its heading.
void drawLying(cairo_t* cr, MapPoint at, double heading, double ui) {
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    cairo_rotate(cr, -radians(heading));
    cairo_scale(cr, kDeadLength * ui / 2, kDeadWidth * ui / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    setRgb(cr, palette::kDead);
    cairo_fill_preserve(cr);
    setRgb(cr, palette::kOutline);
    cairo_set_line_width(cr, kFigureOutline * ui);
    cairo_stroke(cr);
}

void drawPeds(cairo_t* cr, const TraceWorld& world, const StreetView& view) {
    const double ui = uiScale(view.size);
    for (const TracePed& ped : world.peds) {
        if (ped.seat != kTraceNoSeat && world.taxi) continue;  // drawn in the taxi
        const MapPoint at = toScreen(view, {ped.x, ped.y});
        if (ped.state == TracePedState::dead) {
            drawLying(cr, at, ped.heading, ui);
        } else {
            const double outline = ped.state == TracePedState::hostile ? kHostileOutline : kFigureOutline;
            drawFigure(cr, at, ped.heading, palette::pedColour(ped.state), kPedRadius, outline, ui);
        }
    }
    if (world.playerOnFoot) {
        const TracePlayer& me = *world.playerOnFoot;
        drawFigure(cr, toScreen(view, {me.x, me.y}), me.heading, palette::kPlayer, kPlayerRadius, kFigureOutline * 1.5,
                   ui);
    }
}

void drawMarkers(cairo_t* cr, const TraceWorld& world, const StreetView& view) {
    const double ui = uiScale(view.size);
    for (const TraceMarker& marker : world.markers) {
        const MapPoint at = toScreen(view, {marker.x, marker.y});
        const Rgb colour = palette::markerColour(marker.colour);
        if (marker.ped != 0) {
            // A ring around the ped and a pointer above it.
            cairo_arc(cr, at.x, at.y, kPedMarkerRadius * ui, 0, 2 * std::numbers::pi);
            setRgb(cr, colour);
            cairo_set_line_width(cr, kPedMarkerWidth * ui);
            cairo_stroke(cr);
            const double top = at.y - (kPedMarkerRadius + 4) * ui;
            cairo_move_to(cr, at.x, top);
            cairo_line_to(cr, at.x - 6 * ui, top - 10 * ui);
            cairo_line_to(cr, at.x + 6 * ui, top - 10 * ui);
            cairo_close_path(cr);
            cairo_fill_preserve(cr);
            setRgb(cr, palette::kOutline);
            cairo_set_line_width(cr, 1.2 * ui);
            cairo_stroke(cr);
        } else {
            // A place: a wide faint ring on the ground and a pin.
            cairo_arc(cr, at.x, at.y, kPlaceMarkerRing * ui, 0, 2 * std::numbers::pi);
            setRgb(cr, colour, 0.35);
            cairo_set_line_width(cr, 5 * ui);
            cairo_stroke(cr);
            cairo_arc(cr, at.x, at.y, kPlaceMarkerRadius * ui, 0, 2 * std::numbers::pi);
            setRgb(cr, colour);
            cairo_fill_preserve(cr);
            setRgb(cr, rgb(255, 255, 255));
            cairo_set_line_width(cr, 2.5 * ui);
            cairo_stroke(cr);
            cairo_arc(cr, at.x, at.y, 3 * ui, 0, 2 * std::numbers::pi);
            setRgb(cr, palette::kOutline);
            cairo_fill(cr);
        }
    }
}

void roundedRectangle(cairo_t* cr, double x, double y, double width, double height, double corner) {
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - corner, y + corner, corner, -pi / 2, 0);
    cairo_arc(cr, x + width - corner, y + height - corner, corner, 0, pi / 2);
    cairo_arc(cr, x + corner, y + height - corner, corner, pi / 2, pi);
    cairo_arc(cr, x + corner, y + corner, corner, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void drawTaxi(cairo_t* cr, const TraceWorld& world, const StreetView& view) {
    if (!world.taxi) return;
    const TraceTaxi& taxi = *world.taxi;
    const double ui = uiScale(view.size);
    const double metre = 1.0 / view.pixelsPerMetre;  // one pixel in local units, about
    cairo_save(cr);
    enterLocalSpace(cr, view, {taxi.x, taxi.y}, taxi.heading);
    roundedRectangle(cr, -kTaxiWidth / 2, -kTaxiLength / 2, kTaxiWidth, kTaxiLength, kTaxiCorner);
    setRgb(cr, taxi.wrecked ? palette::kWreck : palette::kTaxi);
    cairo_fill_preserve(cr);
    setRgb(cr, palette::kOutline);
    cairo_set_line_width(cr, 1.4 * ui * metre);
    cairo_stroke(cr);
    // Windscreen ahead of the roof, rear window behind it.
    setRgb(cr, palette::kWindscreen);
    cairo_rectangle(cr, -kTaxiWidth / 2 + 0.25, kTaxiLength * 0.16, kTaxiWidth - 0.5, kTaxiLength * 0.13);
    cairo_rectangle(cr, -kTaxiWidth / 2 + 0.3, -kTaxiLength * 0.42, kTaxiWidth - 0.6, kTaxiLength * 0.08);
    cairo_fill(cr);
    if (taxi.wrecked) {
        setRgb(cr, palette::kHostile);
        cairo_set_line_width(cr, 2.5 * ui * metre);
        cairo_move_to(cr, -kTaxiWidth / 2, -kTaxiLength / 2);
        cairo_line_to(cr, kTaxiWidth / 2, kTaxiLength / 2);
        cairo_move_to(cr, kTaxiWidth / 2, -kTaxiLength / 2);
        cairo_line_to(cr, -kTaxiWidth / 2, kTaxiLength / 2);
        cairo_stroke(cr);
    }

    // Who sits where: the driver front left, passenger seats 0 front right,
    // 1 rear left, 2 rear right.
    // A dead passenger is a larger dot crossed in white.
    auto seatDot = [&](double x, double y, Rgb colour, bool dead) {
        const double r = (dead ? kDeadSeatRadius : kSeatRadius) * ui * metre;
        cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
        setRgb(cr, colour);
        cairo_fill_preserve(cr);
        setRgb(cr, dead ? rgb(255, 255, 255) : palette::kOutline);
        cairo_set_line_width(cr, 1.0 * ui * metre);
        cairo_stroke(cr);
        if (!dead) return;
        const double arm = r * 0.55;
        cairo_move_to(cr, x - arm, y - arm);
        cairo_line_to(cr, x + arm, y + arm);
        cairo_move_to(cr, x + arm, y - arm);
        cairo_line_to(cr, x - arm, y + arm);
        cairo_set_line_width(cr, 1.3 * ui * metre);
        cairo_stroke(cr);
    };
    if (!world.playerOnFoot) seatDot(-kSeatSide, kFrontSeats, palette::kPlayer, false);
    const MapPoint seats[] = {{kSeatSide, kFrontSeats}, {-kSeatSide, kRearSeats}, {kSeatSide, kRearSeats}};
    for (const TracePed& ped : world.peds) {
        if (ped.seat < 0 || ped.seat >= static_cast<std::int32_t>(std::size(seats))) continue;
        const MapPoint seat = seats[ped.seat];
        const bool dead = ped.state == TracePedState::dead;
        seatDot(seat.x, seat.y, dead ? palette::kDead : palette::pedColour(ped.state), dead);
    }
    cairo_restore(cr);
}

}  // namespace

// [SECTION] The view from outside

std::optional<StreetView> streetViewOf(const TraceWorld& world, ScreenSize size) {
    const auto centre = viewCentre(world);
    if (!centre) return std::nullopt;
    return StreetView{*centre, size.width / kStreetViewMetres, size};
}

MapPoint toScreen(const StreetView& view, MapPoint world) {
    return {view.size.width / 2.0 + (world.x - view.centre.x) * view.pixelsPerMetre,
            view.size.height / 2.0 - (world.y - view.centre.y) * view.pixelsPerMetre};
}

ViewBounds viewBounds(const StreetView& view) {
    const double halfWidth = view.size.width / 2.0 / view.pixelsPerMetre;
    const double halfHeight = view.size.height / 2.0 / view.pixelsPerMetre;
    return {view.centre.x - halfWidth, view.centre.y - halfHeight, view.centre.x + halfWidth,
            view.centre.y + halfHeight};
}

std::string areaNameAt(const TraceMap& map, MapPoint at) {
    for (const TraceArea& area : map.areas) {
        if (at.x >= area.minX && at.x < area.maxX && at.y >= area.minY && at.y < area.maxY) return area.name;
    }
    return {};
}

void drawStreetView(cairo_t* cr, const CityScene& city, const TraceWorld& world, const StreetView& view,
                    const std::vector<MarkerRoute>& routes) {
    cairo_save(cr);
    setRgb(cr, palette::kBlock);
    cairo_paint(cr);
    drawStreets(cr, city, view);
    drawAreas(cr, city, view);
    drawRoutes(cr, view, routes);
    drawPeds(cr, world, view);
    drawMarkers(cr, world, view);
    drawTaxi(cr, world, view);
    cairo_restore(cr);
}
