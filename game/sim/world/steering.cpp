#include "sim/world/steering.h"

#include <algorithm>
#include <cmath>

#include "sim/world/city_map.h"

namespace {

// Metres off a street line that still count as on it. A waypoint this close
// to the previous one is dropped, so that a vehicle just past a crossing does
// not turn back to it.
constexpr float kOnStreet = 0.5f;

bool sameLine(float a, float b) { return std::fabs(a - b) < kOnStreet; }

struct RouteBuilder {
    Vec3 last;
    std::vector<Vec3> points;

    void add(float x, float y) {
        if (std::hypot(x - last.x, y - last.y) <= kOnStreet) return;
        last = {x, y, city::surfaceHeight(x, y)};
        points.push_back(last);
    }
};

std::vector<Vec3> streetRoute(const Vec3& from, const Vec3& to) {
    RouteBuilder route{from, {}};
    if (!city::onNorthSouthStreet(from, kOnStreet) && !city::onEastWestStreet(from, kOnStreet)) {
        const Vec3 onStreet = city::closestStreetPoint(from.x, from.y);
        route.add(onStreet.x, onStreet.y);
    }
    const Vec3 p = route.last;
    const Vec3 q = city::closestStreetPoint(to.x, to.y);
    const bool pNorthSouth = city::onNorthSouthStreet(p, kOnStreet);
    const bool pEastWest = city::onEastWestStreet(p, kOnStreet);
    const bool qNorthSouth = city::onNorthSouthStreet(q, kOnStreet);
    const bool qEastWest = city::onEastWestStreet(q, kOnStreet);
    const float pColumn = city::nearestStreetX(p.x);
    const float pRow = city::nearestStreetY(p.y);
    const float qColumn = city::nearestStreetX(q.x);
    const float qRow = city::nearestStreetY(q.y);

    const bool sameColumn = pNorthSouth && qNorthSouth && sameLine(pColumn, qColumn);
    const bool sameRow = pEastWest && qEastWest && sameLine(pRow, qRow);
    if (sameColumn || sameRow) {
        route.add(q.x, q.y);
    } else if (pNorthSouth) {
        // Up or down this street to the row of the target, then along it.
        route.add(pColumn, qRow);
        if (!qEastWest) route.add(qColumn, qRow);
        route.add(q.x, q.y);
    } else {
        // Along this street to the column of the target, then along it.
        route.add(qColumn, pRow);
        if (!qNorthSouth) route.add(qColumn, qRow);
        route.add(q.x, q.y);
    }
    return route.points;
}

}  // namespace

void driveAlongStreets(SimWorld& world, VehicleHandle handle, const Vec3& target, float cruiseSpeed) {
    SimVehicle* vehicle = findVehicle(world, handle);
    if (vehicle == nullptr) return;
    vehicle->drive.engaged = true;
    vehicle->drive.route = streetRoute(vehicle->position, target);
    vehicle->drive.cruiseSpeed = std::max(cruiseSpeed, 0.0f);
}

void brakeVehicle(SimWorld& world, VehicleHandle handle) {
    SimVehicle* vehicle = findVehicle(world, handle);
    if (vehicle == nullptr) return;
    vehicle->drive.engaged = true;
    vehicle->drive.route.clear();
    vehicle->drive.cruiseSpeed = 0.0f;
}
