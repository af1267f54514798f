/*
 * Pairs a map with its street graph and answers where the player is and which way the streets lead
 * to the markers. The graph is built once in prepareCity, so that markerRoutes can use it for each
 * world it is given.
 */
#include "render/city_scene.h"

CityScene prepareCity(const TraceMap& map) { return {map, buildStreetGraph(map.streets)}; }

std::optional<MapPoint> viewCentre(const TraceWorld& world) {
    if (world.taxi) return MapPoint{world.taxi->x, world.taxi->y};
    if (world.playerOnFoot) return MapPoint{world.playerOnFoot->x, world.playerOnFoot->y};
    return std::nullopt;
}

// The reverse order of viewCentre: with both a taxi and a player on foot, the view stays on the
// taxi while routes start at the player.
std::optional<MapPoint> routeStart(const TraceWorld& world) {
    if (world.playerOnFoot) return MapPoint{world.playerOnFoot->x, world.playerOnFoot->y};
    if (world.taxi) return MapPoint{world.taxi->x, world.taxi->y};
    return std::nullopt;
}

std::vector<MarkerRoute> markerRoutes(const CityScene& city, const TraceWorld& world) {
    std::vector<MarkerRoute> routes;
    const auto start = routeStart(world);
    if (!start) return routes;
    for (const TraceMarker& marker : world.markers) {
        if (!marker.route) continue;
        std::vector<MapPoint> points = streetRoute(city.graph, *start, {marker.x, marker.y});
        // A marker that streetRoute finds no points for is left out.
        if (!points.empty()) routes.push_back({marker, std::move(points)});
    }
    return routes;
}
