#pragma once
// A trace's map made ready for drawing frames on it, and what a frame's
// world needs from it: where the player is, and the routes the host shows.
#include <optional>
#include <vector>

#include "trace/draw_trace.h"
#include "render/street_graph.h"

struct CityScene {
    TraceMap map;
    StreetGraph graph;  // for the routes
};

CityScene prepareCity(const TraceMap& map);

// The taxi's place, or the player's on foot when there is no taxi.
std::optional<MapPoint> viewCentre(const TraceWorld& world);

// Where a route starts: the player on foot, else the taxi.
std::optional<MapPoint> routeStart(const TraceWorld& world);

struct MarkerRoute {
    TraceMarker marker;
    std::vector<MapPoint> points;  // along the streets, from the player to the marker
};

// A route for every marker that shows one, when the player is somewhere.
std::vector<MarkerRoute> markerRoutes(const CityScene& city, const TraceWorld& world);
