/*
 * Moves the vehicles by one step and takes their occupants with them. For an engaged drive, a
 * permitted speed is worked out from the remaining route, the present speed is eased towards it,
 * and the distance that gives is then spent along the waypoints, which are erased as they are
 * reached. Without an engaged drive the vehicle keeps its speed and heading and simply rolls. The
 * distance covered also feeds the dirt.
 */
#include "sim/world/vehicle_motion.h"

#include <algorithm>
#include <cmath>

#include "sim/world/city_map.h"
#include "sim/world/ground.h"

namespace {

constexpr float kCruiseAcceleration = 3.0f;  // m/s^2
constexpr float kDeceleration = 6.0f;        // m/s^2
constexpr float kCornerSpeed = 6.0f;         // m/s through a turn
constexpr float kSharpTurnDegrees = 30.0f;
constexpr float kDirtPerMetre = 1.0f / 2000.0f;
constexpr float kMostDirt = 15.0f;

// Heading (0 facing +y, counter-clockwise) of a direction of travel.
float headingOf(float dx, float dy) { return std::atan2(-dx, dy) * kDegreesPerRadian; }

float turnDegrees(float fromHeading, float toHeading) {
    // Takes the shorter way round: from 350 to 10 the difference is 340, which becomes 20.
    const float turn = std::fmod(std::fabs(toHeading - fromHeading), 360.0f);
    return turn > 180.0f ? 360.0f - turn : turn;
}

// The fastest the vehicle may go in this step and still stop at the route's
// end and take the next turn at corner speed. Distances are measured from
// where the step would take it at the present speed, so that braking starts
// in time.
float allowedSpeed(const SimVehicle& vehicle, float seconds) {
    const std::vector<Vec3>& route = vehicle.drive.route;
    if (route.empty()) return 0.0f;
    const float lookAhead = vehicle.speed * seconds;
    const float toCorner = distance2D(vehicle.position, route.front());
    float toEnd = toCorner;
    for (std::size_t i = 1; i < route.size(); ++i) toEnd += distance2D(route[i - 1], route[i]);
    // Braking from v takes v^2 / (2 * deceleration) metres, so with 12 m left the limit is sqrt(2
    // * 6 * 12) = 12 m/s.
    float allowed = std::min(vehicle.drive.cruiseSpeed,
                             std::sqrt(2.0f * kDeceleration * std::max(toEnd - lookAhead, 0.0f)));
    if (route.size() > 1) {
        const float brakingRoom = std::max(toCorner - lookAhead, 0.0f);
        // The same rule, ending at corner speed instead of zero: 9 m before the turn, sqrt(36 +
        // 108) allows 12 m/s.
        allowed = std::min(allowed, std::sqrt(kCornerSpeed * kCornerSpeed + 2.0f * kDeceleration * brakingRoom));
    }
    const float legHeading = headingOf(route.front().x - vehicle.position.x, route.front().y - vehicle.position.y);
    // The next leg points well away from the present heading, so the turn is still to be made and
    // the corner speed applies already.
    if (turnDegrees(vehicle.heading, legHeading) > kSharpTurnDegrees) allowed = std::min(allowed, kCornerSpeed);
    return allowed;
}

void approach(float& speed, float target, float seconds) {
    // Clamping to the target stops the speed from swinging around it.
    speed = speed < target ? std::min(target, speed + kCruiseAcceleration * seconds)
                           : std::max(target, speed - kDeceleration * seconds);
}

float rollAlongHeading(SimVehicle& vehicle, float seconds) {
    const float radians = vehicle.heading / kDegreesPerRadian;
    const float travel = vehicle.speed * seconds;
    vehicle.position.x += -std::sin(radians) * travel;
    vehicle.position.y += std::cos(radians) * travel;
    // Speed may be negative when reversing; the absolute value makes that count as distance too.
    return std::fabs(travel);
}

float followRoute(SimVehicle& vehicle, float seconds) {
    std::vector<Vec3>& route = vehicle.drive.route;
    float travel = vehicle.speed * seconds;
    float moved = 0.0f;
    // One step may pass several waypoints: with 5 m to travel and the next waypoint 3 m away, the
    // vehicle is set on it and spends the other 2 m on the following leg. A leg of zero length is
    // dropped without touching the heading.
    while (travel > 0.0f && !route.empty()) {
        const Vec3 waypoint = route.front();
        const float dx = waypoint.x - vehicle.position.x;
        const float dy = waypoint.y - vehicle.position.y;
        const float leg = std::hypot(dx, dy);
        if (leg > 0.0f) vehicle.heading = headingOf(dx, dy);
        if (leg <= travel) {
            vehicle.position = waypoint;
            route.erase(route.begin());
            travel -= leg;
            moved += leg;
        } else {
            vehicle.position.x += dx / leg * travel;
            vehicle.position.y += dy / leg * travel;
            moved += travel;
            travel = 0.0f;
        }
    }
    if (route.empty()) vehicle.speed = 0.0f;  // arrived: standing at the end of the route
    return moved;
}

// Returns the distance covered.
float moveVehicle(SimVehicle& vehicle, float seconds) {
    if (vehicle.wrecked || vehicle.immobilised) {
        vehicle.speed = 0.0f;
        return 0.0f;
    }
    float moved = 0.0f;
    if (!vehicle.drive.engaged) {
        moved = rollAlongHeading(vehicle, seconds);
    } else {
        approach(vehicle.speed, allowedSpeed(vehicle, seconds), seconds);
        // An engaged drive with an empty route is a vehicle braking: its allowed speed is 0, and
        // it rolls straight on while it slows, taking 2 s from 12 m/s.
        moved = vehicle.drive.route.empty() ? rollAlongHeading(vehicle, seconds) : followRoute(vehicle, seconds);
    }
    if (moved > 0.0f) vehicle.position.z = city::surfaceHeight(vehicle.position.x, vehicle.position.y);
    return moved;
}

}  // namespace

void stepVehicles(SimWorld& world, float seconds) {
    for (auto& entry : world.vehicles) {
        SimVehicle& vehicle = entry.second;  // not a structured binding: clang 14 cannot capture one
        const float moved = moveVehicle(vehicle, seconds);
        // A clean vehicle gains 1 per 2000 m and so reaches the cap of 15 after 30 km.
        vehicle.dirt = std::min(vehicle.dirt + moved * kDirtPerMetre, kMostDirt);
        // Occupants take the vehicle's exact position, even when it stands. A free seat holds 0, a
        // handle issueHandle never gives out, so no ped is found for it.
        auto carry = [&](PedHandle occupant) {
            if (SimPed* ped = findPed(world, occupant)) ped->position = vehicle.position;
        };
        carry(vehicle.driver);
        for (PedHandle occupant : vehicle.passengerSeats) carry(occupant);
    }
}
