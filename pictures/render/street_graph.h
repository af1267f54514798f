#pragma once
// The street network of a trace's map as a graph, and the route a player's
// map shows along it: the shortest way over the streets, where each turn
// counts as a stretch of extra street, so that the route keeps to a street
// rather than zigzag over the grid.
#include <vector>

#include "trace/draw_trace.h"

struct MapPoint {
    double x = 0.0;  // metres east
    double y = 0.0;  // metres north
};

struct StreetGraph {
    struct Edge {
        int to = 0;
        int street = 0;  // the street it runs along
        double length = 0.0;
    };
    struct Stop {
        double along = 0.0;  // 0 at the street's first end, 1 at its other end
        int node = 0;
    };
    std::vector<TraceStreet> streets;
    std::vector<MapPoint> nodes;                 // the streets' ends and crossings
    std::vector<std::vector<Edge>> edges;        // by node
    std::vector<std::vector<Stop>> streetStops;  // by street, in order along it
    std::vector<std::vector<int>> nodeStreets;   // by node: the streets through it
    std::vector<int> firstState;                 // by node: its first state in route searches
    int stateCount = 0;
};

StreetGraph buildStreetGraph(const std::vector<TraceStreet>& streets);

// The route from `from` to `to`: from, the nearest street point to it, the
// crossings on the way, the nearest street point to `to`, then `to`.
// Empty when the map has no streets or none lead from one to the other.
std::vector<MapPoint> streetRoute(const StreetGraph& graph, MapPoint from, MapPoint to);
