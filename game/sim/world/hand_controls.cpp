/*
 * Turns the held controls into motion for one time step, and lets the player get in or out of a
 * vehicle. stepHandControls picks walking or driving by whether the player's ped is in a vehicle.
 * Walking moves the ped itself, while driving sets only the vehicle's speed and heading and leaves
 * its position alone. The time spent standing on the brake is kept in the world's hand controls
 * between steps, and useVehicleDoor resets it on entry.
 */
#include "sim/world/hand_controls.h"

#include <algorithm>
#include <cmath>

#include "sim/world/city_map.h"
#include "sim/world/ground.h"
#include "sim/world/world_helpers.h"

namespace {

// At the wheel.
constexpr float kTopSpeed = 25.0f;          // m/s
constexpr float kPedalAcceleration = 5.0f;  // m/s^2
constexpr float kBraking = 9.0f;            // m/s^2
constexpr float kCoasting = 1.5f;           // m/s^2, with no control held
constexpr float kReverseAfter = 0.3f;       // s standing with the brake held before reversing
constexpr float kTopReverseSpeed = 6.0f;    // m/s
constexpr float kReverseAcceleration = 3.0f;
constexpr float kTurnPerMetre = 5.0f;       // degrees of heading per metre driven with the wheel turned
constexpr float kFastestTurn = 75.0f;       // degrees per second
// On foot.
constexpr float kWalkSpeed = 2.5f;  // m/s
constexpr float kStepBackSpeed = 1.2f;
constexpr float kTurnOnFoot = 180.0f;  // degrees per second
// How far beyond the outermost streets the player may go (metres).
constexpr float kCityEdgeRoom = 60.0f;

// Brings an angle into the range above -180 up to and including 180: 190 becomes -170, and -180
// becomes 180.
float normalisedHeading(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees <= -180.0f) degrees += 360.0f;
    return degrees;
}

// Heading 0 points along +y and grows counter-clockwise, so 90 points along -x. Negative metres
// move backwards without changing the heading.
void moveAlongHeading(Vec3& position, float heading, float metres) {
    const float radians = heading / kDegreesPerRadian;
    position.x += -std::sin(radians) * metres;
    position.y += std::cos(radians) * metres;
}

// -1, 0 or 1: which way the controls turn (left is counter-clockwise, up the heading).
float turnHeld(const HandControls& hand) { return (hand.left ? 1.0f : 0.0f) - (hand.right ? 1.0f : 0.0f); }

// Brought to within the city's reach; true when it had strayed beyond.
bool keepInCity(Vec3& position) {
    const float x = std::clamp(position.x, city::kMinX - kCityEdgeRoom, city::kMaxX + kCityEdgeRoom);
    const float y = std::clamp(position.y, city::kMinY - kCityEdgeRoom, city::kMaxY + kCityEdgeRoom);
    const bool strayed = x != position.x || y != position.y;
    position.x = x;
    position.y = y;
    return strayed;
}

// Stops at the target instead of passing it: from 1 m/s towards 0 at 9 m/s^2 for 0.2 s, the result
// is 0 and not -0.8.
void towards(float& speed, float target, float rate, float seconds) {
    speed = speed < target ? std::min(target, speed + rate * seconds) : std::max(target, speed - rate * seconds);
}

void driveByHand(SimVehicle& vehicle, HandControls& hand, float seconds) {
    // Resets the vehicle's drive, so that whatever it held does not carry on beside the hand
    // controls.
    vehicle.drive = {};
    if (hand.forward && !hand.back) {
        hand.standingOnBrakeSeconds = 0.0f;
        // Forward while rolling backwards brakes to a standstill first; acceleration begins in a
        // later step.
        if (vehicle.speed < 0.0f) {
            towards(vehicle.speed, 0.0f, kBraking, seconds);
        } else {
            towards(vehicle.speed, kTopSpeed, kPedalAcceleration, seconds);
        }
    } else if (hand.back) {
        if (vehicle.speed > 0.0f) {
            hand.standingOnBrakeSeconds = 0.0f;
            towards(vehicle.speed, 0.0f, kBraking, seconds);
        } else if (hand.standingOnBrakeSeconds < kReverseAfter) {
            // A standing vehicle waits here before it reverses. In steps of 0.125 s the timer
            // reaches 0.375 after three, and the fourth begins to reverse. The timer is then left
            // alone, so reversing continues while the brake is held.
            hand.standingOnBrakeSeconds += seconds;
        } else {
            towards(vehicle.speed, -kTopReverseSpeed, kReverseAcceleration, seconds);
        }
    } else {
        hand.standingOnBrakeSeconds = 0.0f;
        towards(vehicle.speed, 0.0f, kCoasting, seconds);
    }
    // Turning depends on speed, so a standing vehicle does not turn. At 3 m/s the rate is 15
    // degrees a second, and the cap of 75 is reached at 15 m/s.
    const float turnRate = std::min(kTurnPerMetre * std::fabs(vehicle.speed), kFastestTurn);
    // In reverse the same wheel position swings the heading the other way.
    const float direction = vehicle.speed < 0.0f ? -1.0f : 1.0f;
    vehicle.heading = normalisedHeading(vehicle.heading + turnHeld(hand) * direction * turnRate * seconds);
    // The step ahead would leave the city's reach: stand at its edge instead.
    Vec3 ahead = vehicle.position;
    // Only a copy is moved, to test where the new speed and heading would lead.
    moveAlongHeading(ahead, vehicle.heading, vehicle.speed * seconds);
    if (keepInCity(ahead)) vehicle.speed = 0.0f;
}

void walkByHand(SimPed& me, const HandControls& hand, float seconds) {
    me.heading = normalisedHeading(me.heading + turnHeld(hand) * kTurnOnFoot * seconds);
    // Opposite keys cancel out on foot, unlike at the wheel. The heading has already been turned,
    // so the player can turn on the spot.
    const float speed = hand.forward && !hand.back ? kWalkSpeed : hand.back && !hand.forward ? -kStepBackSpeed : 0.0f;
    if (speed == 0.0f) return;
    moveAlongHeading(me.position, me.heading, speed * seconds);
    keepInCity(me.position);
    // The height is taken after the clamp, so it belongs to the place where the ped ends up.
    me.position.z = city::surfaceHeight(me.position.x, me.position.y);
}

}  // namespace

void stepHandControls(SimWorld& world, float seconds) {
    SimPed* me = findPed(world, world.playerPed);
    if (me == nullptr || me->dead) return;
    if (me->vehicle == 0) {
        walkByHand(*me, world.hand, seconds);
        return;
    }
    SimVehicle* vehicle = findVehicle(world, me->vehicle);
    // A player in a passenger seat must not steer, and a wrecked or immobilised vehicle ignores
    // the controls.
    if (vehicle == nullptr || vehicle->driver != world.playerPed || vehicle->wrecked || vehicle->immobilised) return;
    driveByHand(*vehicle, world.hand, seconds);
}

bool useVehicleDoor(SimWorld& world) {
    const SimPed* me = findPed(world, world.playerPed);
    if (me == nullptr || me->dead) return false;
    if (me->vehicle != 0) {
        playerLeaveVehicle(world);
        return true;
    }
    VehicleHandle nearest = 0;
    // Starting from the reach makes it the limit as well: a vehicle exactly that far away still
    // counts, and each closer one narrows the search. Wrecked vehicles are passed over.
    float nearestDistance = kDoorReach;
    for (const auto& [handle, vehicle] : world.vehicles) {
        const float distance = std::hypot(vehicle.position.x - me->position.x, vehicle.position.y - me->position.y);
        if (!vehicle.wrecked && distance <= nearestDistance) {
            nearest = handle;
            nearestDistance = distance;
        }
    }
    if (nearest == 0) return false;
    putPlayerInVehicle(world, nearest);
    // Brake time built up earlier must not count towards reversing the vehicle just entered.
    world.hand.standingOnBrakeSeconds = 0.0f;
    return true;
}
