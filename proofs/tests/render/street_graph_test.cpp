// Routes along the streets of a map: they keep to the streets, turn as
// little as they can, and are not drawn where no street leads.
#include <gtest/gtest.h>

#include <cmath>

#include "render/street_graph.h"

namespace {

// A grid of three by three streets, 100 m apart, from 0 to 200.
std::vector<TraceStreet> grid() {
    std::vector<TraceStreet> streets;
    for (float at = 0; at <= 200; at += 100) {
        streets.push_back({at, 0, at, 200});
        streets.push_back({0, at, 200, at});
    }
    return streets;
}

bool onAStreet(const std::vector<TraceStreet>& streets, MapPoint p) {
    for (const TraceStreet& s : streets) {
        constexpr double e = 1e-6;
        const bool northSouth = s.x1 == s.x2 && std::fabs(p.x - s.x1) < e && p.y >= s.y1 - e && p.y <= s.y2 + e;
        const bool eastWest = s.y1 == s.y2 && std::fabs(p.y - s.y1) < e && p.x >= s.x1 - e && p.x <= s.x2 + e;
        if (northSouth || eastWest) return true;
    }
    return false;
}

int turns(const std::vector<MapPoint>& route) {
    int count = 0;
    for (std::size_t i = 2; i < route.size(); ++i) {
        const double ax = route[i - 1].x - route[i - 2].x, ay = route[i - 1].y - route[i - 2].y;
        const double bx = route[i].x - route[i - 1].x, by = route[i].y - route[i - 1].y;
        if (std::hypot(ax, ay) > 1e-9 && std::hypot(bx, by) > 1e-9 && std::fabs(ax * by - ay * bx) > 1e-9) ++count;
    }
    return count;
}

double length(const std::vector<MapPoint>& route) {
    double total = 0;
    for (std::size_t i = 1; i < route.size(); ++i) {
        total += std::hypot(route[i].x - route[i - 1].x, route[i].y - route[i - 1].y);
    }
    return total;
}

TEST(StreetRoute, KeepsToTheStreetsTheShortestWayTurningAsLittleAsItCan) {
    const StreetGraph graph = buildStreetGraph(grid());
    // From the middle of the west street's southern block to a pavement by
    // the east street's northern block.
    const std::vector<MapPoint> route = streetRoute(graph, {0, 50}, {205, 150});
    ASSERT_GE(route.size(), 4u);
    EXPECT_DOUBLE_EQ(route.front().x, 0);
    EXPECT_DOUBLE_EQ(route.front().y, 50);
    EXPECT_DOUBLE_EQ(route.back().x, 205);  // the last step leaves the street for the place itself
    EXPECT_DOUBLE_EQ(route.back().y, 150);
    for (std::size_t i = 1; i + 1 < route.size(); ++i) {
        EXPECT_TRUE(onAStreet(grid(), route[i])) << "point " << i << ": " << route[i].x << ", " << route[i].y;
    }
    EXPECT_NEAR(length(route) - 5, 300, 1e-6) << "a shortest way: 100 up, 200 across";

    // To the far corner every way up and across is as short; the route
    // takes the one with a single turn, not a staircase over the grid.
    const std::vector<MapPoint> corner = streetRoute(graph, {0, 50}, {200, 200});
    EXPECT_NEAR(length(corner), 350, 1e-6);
    EXPECT_EQ(turns(corner), 1);
}

TEST(StreetRoute, GoesStraightAlongOneStreetAndNowhereWithoutAWay) {
    const StreetGraph graph = buildStreetGraph(grid());
    const std::vector<MapPoint> along = streetRoute(graph, {10, 100}, {40, 100});
    EXPECT_NEAR(length(along), 30, 1e-9);
    EXPECT_EQ(turns(along), 0);

    // Two streets that never meet.
    const StreetGraph apart = buildStreetGraph({{0, 0, 100, 0}, {0, 50, 100, 50}});
    EXPECT_TRUE(streetRoute(apart, {10, 0}, {90, 50}).empty());
    EXPECT_TRUE(streetRoute(buildStreetGraph({}), {0, 0}, {1, 1}).empty());
}

}  // namespace
