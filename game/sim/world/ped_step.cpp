/*
 * Advances the peds by one step, apart from the player's own and the dead. A seated ped is only
 * checked for whether it should get out. One on foot first carries out its task, which may move
 * it, seat it or end the task, and then turns to whomever it is looking at. Targets and vehicles
 * are held as handles and looked up afresh on each step, so an order whose target has vanished
 * ends by itself.
 */
#include "sim/world/ped_step.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "sim/world/city_map.h"
#include "sim/world/ground.h"
#include "sim/world/world_helpers.h"

namespace {

constexpr float kBoardingReach = 2.5f;    // metres from the vehicle at which a ped gets in
constexpr float kStandingSpeed = 0.5f;    // a vehicle slower than this counts as standing
constexpr float kFollowDistance = 1.5f;   // behind the leader, plus the ordered offset
// Walking speed (m/s) by task pace: 1 strolls, 2 walks, 3 jogs, 4 runs.
constexpr std::array<float, 5> kPaceSpeeds = {1.2f, 1.2f, 2.5f, 4.0f, 5.5f};

float walkingSpeed(std::int32_t pace) {
    return kPaceSpeeds[static_cast<std::size_t>(std::clamp<std::int32_t>(pace, 0, kPaceSpeeds.size() - 1))];
}

void face(SimPed& ped, const Vec3& point) {
    const float dx = point.x - ped.position.x;
    const float dy = point.y - ped.position.y;
    // With 0 facing +y and angles growing counter-clockwise, a point due -x gives atan2(1, 0), so
    // 90 degrees, and one due +x gives -90. A ped standing exactly on the point keeps its heading,
    // as there is no direction to take.
    if (dx != 0.0f || dy != 0.0f) ped.heading = std::atan2(-dx, dy) * kDegreesPerRadian;
}

// Walks towards a point and stops `stopAt` metres short of it.
void walkTowards(SimPed& ped, const Vec3& point, float stopAt, float seconds) {
    const float gap = distance2D(ped.position, point) - stopAt;
    if (gap <= 0.0f) return;
    face(ped, point);
    // Capping the step at the gap prevents overshooting: at pace 2 a step of 0.033 s covers about
    // 0.08 m, or less if less is left.
    const float step = std::min(walkingSpeed(ped.pace) * seconds, gap);
    const float radians = ped.heading / kDegreesPerRadian;
    ped.position.x += -std::sin(radians) * step;
    ped.position.y += std::cos(radians) * step;
    ped.position.z = city::surfaceHeight(ped.position.x, ped.position.y);
}

// The signed difference keeps the test right across the clock's wrap: now 5 and until 0xFFFFFFFB
// differ by 10, so the order has lapsed. It holds while the two lie less than 2^31 ms apart.
bool lapsed(std::uint32_t now, std::uint32_t until) { return static_cast<std::int32_t>(now - until) >= 0; }

void follow(SimWorld& world, SimPed& ped, float seconds) {
    const SimPed* leader = findPed(world, ped.task.target);
    if (leader == nullptr || leader->dead || lapsed(world.clockMs, ped.task.untilMs)) {
        ped.task = {};
        return;
    }
    if (leader->vehicle != 0) return;  // waits where it is
    // A negative offset counts as zero, so the follower stops no nearer than 1.5 m; an offset of 2
    // makes it 3.5 m.
    walkTowards(ped, leader->position, kFollowDistance + std::max(ped.task.followOffset, 0.0f), seconds);
}

void enterVehicle(SimWorld& world, PedHandle handle, SimPed& ped, float seconds) {
    const SimVehicle* vehicle = findVehicle(world, ped.task.vehicle);
    if (vehicle == nullptr || vehicle->wrecked) {
        ped.task = {};
        return;
    }
    if (distance2D(ped.position, vehicle->position) > kBoardingReach) {
        // Aiming for half the reach brings the ped well inside it instead of leaving it hovering
        // on the boundary.
        walkTowards(ped, vehicle->position, kBoardingReach * 0.5f, seconds);
        return;
    }
    // The task is not cleared here, so a ped still on foot with this order tries again on the next
    // step.
    if (std::fabs(vehicle->speed) < kStandingSpeed) seatPed(world, handle, ped.task.vehicle, ped.task.seat);
}

void carryOutTask(SimWorld& world, PedHandle handle, SimPed& ped, float seconds) {
    switch (ped.task.kind) {
        case PedTaskKind::none:
            break;
        case PedTaskKind::turnToFace:
            if (const SimPed* target = findPed(world, ped.task.target)) face(ped, target->position);
            ped.task = {};
            break;
        case PedTaskKind::follow:
            follow(world, ped, seconds);
            break;
        case PedTaskKind::enterVehicle:
            enterVehicle(world, handle, ped, seconds);
            break;
    }
}

bool standingVehicle(SimWorld& world, VehicleHandle handle) {
    const SimVehicle* vehicle = findVehicle(world, handle);
    return vehicle != nullptr && std::fabs(vehicle->speed) < kStandingSpeed;
}

}  // namespace

void stepPeds(SimWorld& world, float seconds) {
    for (auto& [handle, ped] : world.peds) {
        if (handle == world.playerPed || ped.dead) continue;
        if (ped.vehicle != 0) {
            const bool letGo = !ped.keptByScript && ped.seat != kDriverSeat;
            if (letGo && standingVehicle(world, ped.vehicle)) unseatPed(world, handle);
            continue;
        }
        carryOutTask(world, handle, ped, seconds);
        // Coming after the task, the look decides the final heading; walkTowards sets its own
        // heading again before moving, so the path is unaffected. The vehicle is checked again
        // because the task may just have seated the ped.
        if (const SimPed* target = findPed(world, ped.lookingAt); target != nullptr && ped.vehicle == 0) {
            face(ped, target->position);
        }
    }
}
