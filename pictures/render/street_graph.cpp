/*
 * Turns a list of straight streets into a graph of crossings and finds the cheapest route over it
 * between two map points. Building finds where streets meet, gives those places and the street
 * ends shared nodes, links neighbouring nodes in both directions, then numbers the search states.
 * A route query snaps both points to their nearest streets, seeds the search at the stops around
 * the start, tries the direct way, then expands states until the best total stands. The search
 * keeps its own arrays per query and only reads the graph, so one graph serves many queries.
 */
#include "render/street_graph.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <queue>
#include <utility>

namespace {

constexpr double kTurnMetres = 40.0;    // a turn costs as much as this much more street
constexpr double kSamePlace = 0.01;     // metres: crossings closer than this are one
// Compared with a cross product of two street vectors, so it is in square metres and is not an
// angle.
constexpr double kParallel = 1e-9;

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

double streetLength(const TraceStreet& s) { return std::hypot(s.x2 - s.x1, s.y2 - s.y1); }

MapPoint pointAlong(const TraceStreet& s, double along) {
    return {s.x1 + (s.x2 - s.x1) * along, s.y1 + (s.y2 - s.y1) * along};
}

// Where street b crosses street a, as a fraction along a; none when they do
// not cross (parallel streets never do).
std::optional<double> crossingAlong(const TraceStreet& a, const TraceStreet& b) {
    const double rx = a.x2 - a.x1, ry = a.y2 - a.y1;
    const double sx = b.x2 - b.x1, sy = b.y2 - b.y1;
    // Solves a + t*r = b + u*s. With a from (0,0) to (100,0) and b from (50,-10) to (50,30), the
    // denominator is 4000, t is 2000/4000 = 0.5 and u is 1000/4000 = 0.25. A street of zero length
    // gives 0 here and so crosses nothing.
    const double denominator = cross(rx, ry, sx, sy);
    if (std::fabs(denominator) < kParallel) return std::nullopt;
    const double qx = b.x1 - a.x1, qy = b.y1 - a.y1;
    const double t = cross(qx, qy, sx, sy) / denominator;
    const double u = cross(qx, qy, rx, ry) / denominator;
    // The centimetre of tolerance as a fraction of each street: 0.0001 on a 100 m street. It lets
    // a side street that ends a few millimetres short still join.
    const double slackA = kSamePlace / std::max(streetLength(a), kSamePlace);
    const double slackB = kSamePlace / std::max(streetLength(b), kSamePlace);
    if (t < -slackA || t > 1 + slackA || u < -slackB || u > 1 + slackB) return std::nullopt;
    // The slack can let t fall just outside the street, so it is pulled back onto it.
    return std::clamp(t, 0.0, 1.0);
}

struct Snap {
    // An index into the graph's streets; -1 until one is found, and stopsAround needs a found one.
    int street = -1;
    double along = 0.0;
    MapPoint point;
};

// Projects the point onto each street and keeps the closest result; on a tie the earlier street
// wins. A street of zero length counts as its first end.
Snap nearestStreetPoint(const StreetGraph& graph, MapPoint p) {
    Snap best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < graph.streets.size(); ++i) {
        const TraceStreet& s = graph.streets[i];
        const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
        const double lengthSquared = dx * dx + dy * dy;
        const double along =
            lengthSquared > 0 ? std::clamp(((p.x - s.x1) * dx + (p.y - s.y1) * dy) / lengthSquared, 0.0, 1.0) : 0.0;
        const MapPoint on = pointAlong(s, along);
        const double distance = std::hypot(on.x - p.x, on.y - p.y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = {static_cast<int>(i), along, on};
        }
    }
    return best;
}

// The stops of a street on either side of a point along it (one of them
// may be missing at a street's end).
std::vector<StreetGraph::Stop> stopsAround(const StreetGraph& graph, const Snap& snap) {
    const auto& stops = graph.streetStops[static_cast<std::size_t>(snap.street)];
    // The first stop at or beyond the point. A point exactly on a stop gets that stop as `after`,
    // plus the one before it if there is one.
    const auto after = std::lower_bound(stops.begin(), stops.end(), snap.along,
                                        [](const StreetGraph::Stop& stop, double along) { return stop.along < along; });
    std::vector<StreetGraph::Stop> around;
    if (after != stops.begin()) around.push_back(*std::prev(after));
    if (after != stops.end()) around.push_back(*after);
    return around;
}

// A state is a node paired with one street through it, numbered from the node's first state. If
// that is 7 and the node's streets are {2, 5}, street 5 gives state 8. The street must pass
// through the node, or the number would run past the node's own states.
int stateOf(const StreetGraph& graph, int node, int street) {
    const auto& streets = graph.nodeStreets[static_cast<std::size_t>(node)];
    const auto at = std::find(streets.begin(), streets.end(), street);
    return graph.firstState[static_cast<std::size_t>(node)] + static_cast<int>(at - streets.begin());
}

}  // namespace

StreetGraph buildStreetGraph(const std::vector<TraceStreet>& streets) {
    StreetGraph graph;
    graph.streets = streets;
    graph.streetStops.resize(streets.size());
    std::map<std::pair<long long, long long>, int> nodeAt;
    auto nodeFor = [&](MapPoint p) {
        // Points that round to the same centimetre share a node. A crossing is computed once from
        // each of its two streets, and this is what joins the two results.
        const auto key = std::make_pair(std::llround(p.x / kSamePlace), std::llround(p.y / kSamePlace));
        const auto [it, added] = nodeAt.emplace(key, static_cast<int>(graph.nodes.size()));
        if (added) graph.nodes.push_back(p);
        return it->second;
    };
    for (std::size_t i = 0; i < streets.size(); ++i) {
        // Both ends become stops even where nothing crosses, so dead ends are nodes too.
        std::vector<double> alongs = {0.0, 1.0};
        for (std::size_t j = 0; j < streets.size(); ++j) {
            if (j == i) continue;
            if (const auto along = crossingAlong(streets[i], streets[j])) alongs.push_back(*along);
        }
        std::sort(alongs.begin(), alongs.end());
        auto& stops = graph.streetStops[i];
        for (const double along : alongs) {
            const int node = nodeFor(pointAlong(streets[i], along));
            // Neighbouring stops on the same node collapse into the first: a crossing at the
            // street's start gives alongs 0, 0, 1 but only two stops.
            if (stops.empty() || stops.back().node != node) stops.push_back({along, node});
        }
    }
    // Sized only now, because the pass above is what adds the nodes.
    graph.edges.resize(graph.nodes.size());
    graph.nodeStreets.resize(graph.nodes.size());
    for (std::size_t i = 0; i < streets.size(); ++i) {
        const auto& stops = graph.streetStops[i];
        const double length = streetLength(streets[i]);
        for (std::size_t k = 0; k < stops.size(); ++k) {
            auto& through = graph.nodeStreets[static_cast<std::size_t>(stops[k].node)];
            // A street is listed once per node, since its position in this list is what tells the
            // node's states apart.
            if (std::find(through.begin(), through.end(), static_cast<int>(i)) == through.end()) {
                through.push_back(static_cast<int>(i));
            }
            if (k == 0) continue;
            const double leg = (stops[k].along - stops[k - 1].along) * length;
            const auto from = static_cast<std::size_t>(stops[k - 1].node);
            const auto to = static_cast<std::size_t>(stops[k].node);
            graph.edges[from].push_back({stops[k].node, static_cast<int>(i), leg});
            graph.edges[to].push_back({stops[k - 1].node, static_cast<int>(i), leg});
        }
    }
    // Running totals: nodes with 2, 1 and 3 streets get first states 0, 2 and 3, and stateCount
    // ends at 6.
    for (const auto& through : graph.nodeStreets) {
        graph.firstState.push_back(graph.stateCount);
        graph.stateCount += static_cast<int>(through.size());
    }
    return graph;
}

namespace {

// Dijkstra over (node, the street it was reached along), so that a turn can
// cost extra: each state's cost so far and the state it was reached from.
struct RouteSearch {
    std::vector<double> cost;
    // -1 marks a state reached straight from the start, which ends the walk back in streetRoute.
    std::vector<int> previous;
    std::vector<int> stateNode;
    std::vector<int> stateStreet;
    using Entry = std::pair<double, int>;
    // Ordered cheapest first. A state may sit here several times, because reach pushes a new entry
    // instead of changing the old one.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    double best = std::numeric_limits<double>::infinity();  // the whole route's cost, once one is found
    int bestState = -1;                                     // the state the best route leaves the graph at

    // Reaches `state` at cost `c` from `from`, if that is cheaper than before.
    void reach(int state, double c, int from) {
        if (c >= cost[static_cast<std::size_t>(state)]) return;
        cost[static_cast<std::size_t>(state)] = c;
        previous[static_cast<std::size_t>(state)] = from;
        open.push({c, state});
    }
};

// Fills the tables that undo stateOf, from state back to node and street. Infinite cost means not
// reached yet.
RouteSearch startSearch(const StreetGraph& graph) {
    RouteSearch search;
    const auto states = static_cast<std::size_t>(graph.stateCount);
    search.cost.assign(states, std::numeric_limits<double>::infinity());
    search.previous.assign(states, -1);
    search.stateNode.assign(states, 0);
    search.stateStreet.assign(states, 0);
    for (std::size_t node = 0; node < graph.nodes.size(); ++node) {
        for (std::size_t k = 0; k < graph.nodeStreets[node].size(); ++k) {
            const std::size_t state = static_cast<std::size_t>(graph.firstState[node]) + k;
            search.stateNode[state] = static_cast<int>(node);
            search.stateStreet[state] = graph.nodeStreets[node][k];
        }
    }
    return search;
}

// The crossings around the start, at the cost of driving to them.
void seedStart(RouteSearch& search, const StreetGraph& graph, const Snap& start) {
    const double startLength = streetLength(graph.streets[static_cast<std::size_t>(start.street)]);
    for (const auto& stop : stopsAround(graph, start)) {
        // At 0.3 along a 200 m street with stops at 0.25 and 0.5, the seeds cost 10 and 40 metres.
        const double c = std::fabs(stop.along - start.along) * startLength;
        if (c < kSamePlace) {
            // Starting on a crossing: setting off along any of its streets is no turn.
            for (const int street : graph.nodeStreets[static_cast<std::size_t>(stop.node)]) {
                search.reach(stateOf(graph, stop.node, street), c, -1);
            }
        } else {
            search.reach(stateOf(graph, stop.node, start.street), c, -1);
        }
    }
}

// Both on one street with no crossing between them: straight along it.
void tryOneStreet(RouteSearch& search, const StreetGraph& graph, const Snap& start, const Snap& end) {
    if (start.street != end.street) return;
    const auto [low, high] = std::minmax(start.along, end.along);
    const auto& stops = graph.streetStops[static_cast<std::size_t>(start.street)];
    const bool crossingBetween = std::any_of(stops.begin(), stops.end(), [&](const StreetGraph::Stop& stop) {
        // Strict on both sides, so a crossing right at the start or the end does not count as
        // between.
        return stop.along > low && stop.along < high;
    });
    // Sets the cost without comparing, so this has to run before searchTo, which then only accepts
    // something cheaper. bestState stays -1, which gives a route without crossings.
    if (!crossingBetween) search.best = (high - low) * streetLength(graph.streets[static_cast<std::size_t>(start.street)]);
}

// Expands the cheapest states until none can beat the best route to `end`.
void searchTo(RouteSearch& search, const StreetGraph& graph, const Snap& end) {
    const double endLength = streetLength(graph.streets[static_cast<std::size_t>(end.street)]);
    const auto endStops = stopsAround(graph, end);
    while (!search.open.empty()) {
        const auto [c, state] = search.open.top();
        search.open.pop();
        // Skips entries outdated by a cheaper reach, and those that already cost as much as the
        // best route: further steps only add cost.
        if (c > search.cost[static_cast<std::size_t>(state)] || c >= search.best) continue;
        const int node = search.stateNode[static_cast<std::size_t>(state)];
        const int street = search.stateStreet[static_cast<std::size_t>(state)];
        for (const auto& stop : endStops) {
            if (stop.node != node) continue;
            // Ending on a crossing is reaching it along any of its streets.
            const double rest = std::fabs(stop.along - end.along) * endLength;
            // Reaching the crossing at cost 300 by another street, with 50 m left to go, totals
            // 300 + 40 + 50 = 390.
            const double total = c + (street != end.street && rest >= kSamePlace ? kTurnMetres : 0.0) + rest;
            if (total < search.best) {
                search.best = total;
                search.bestState = state;
            }
        }
        for (const StreetGraph::Edge& edge : graph.edges[static_cast<std::size_t>(node)]) {
            // The turn is charged when leaving the node by a different street: from cost 100, an
            // 80 m edge on another street reaches its end at 220, and on the same street at 180.
            search.reach(stateOf(graph, edge.to, edge.street), c + edge.length + (edge.street != street ? kTurnMetres : 0.0),
                         state);
        }
    }
}

}  // namespace

std::vector<MapPoint> streetRoute(const StreetGraph& graph, MapPoint from, MapPoint to) {
    // Without a street there is nothing to snap to, and the steps below would index with -1.
    if (graph.streets.empty()) return {};
    const Snap start = nearestStreetPoint(graph, from);
    const Snap end = nearestStreetPoint(graph, to);
    RouteSearch search = startSearch(graph);
    seedStart(search, graph, start);
    tryOneStreet(search, graph, start, end);
    searchTo(search, graph, end);
    if (search.best == std::numeric_limits<double>::infinity()) return {};  // the streets do not connect them

    std::vector<MapPoint> route = {from, start.point};
    std::vector<MapPoint> crossings;
    // Follows the states from the last crossing back to the first, hence the reversed insert
    // below. A start or end lying on a crossing can put the same place in the route twice in a
    // row.
    for (int state = search.bestState; state != -1; state = search.previous[static_cast<std::size_t>(state)]) {
        crossings.push_back(graph.nodes[static_cast<std::size_t>(search.stateNode[static_cast<std::size_t>(state)])]);
    }
    route.insert(route.end(), crossings.rbegin(), crossings.rend());
    route.push_back(end.point);
    route.push_back(to);
    return route;
}
