// The ride as the world drove it, from the frame the job drew its
// destination: where it began and was to end, who sat in the taxi, how far
// and how long the meter may have counted at most and must have counted at
// least, and the wanted level the player shed on the way.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "sim/play/job_facts.h"
#include "sim/soak/check_steps.h"
#include "sim/world/ground.h"

namespace chaos_checks {
namespace {

using namespace fare_rules;

std::uint32_t elapsedSince(std::uint32_t now, std::uint32_t since) {
    const std::uint32_t delta = now - since;
    return static_cast<std::int32_t>(delta) < 0 ? 0u : delta;
}

void startRide(ChaosChecks& checks, const SimWorld& world) {
    const SimVehicle* taxi = vehicleOf(world, checks.taxi);
    RideRecord ride;
    ride.start = taxi != nullptr ? taxi->position : Vec3{};
    ride.destination = checks.asked.destinationMarker;
    ride.lastMeterMs = world.clockMs;
    ride.lastMeterAt = ride.start;
    checks.ride = ride;
}

double metresAt(float speed, std::uint32_t dt) {
    return static_cast<double>(static_cast<float>(dt) / 1000.0f) * static_cast<double>(speed);
}

// The job meters a ride frame by the speed it reads times the time since the
// previous ride frame. At most, the world allows that or the way the taxi
// actually went, whichever is longer; at least, the rules give what the
// speed the host answered makes, forwards or backwards (nothing for a speed
// not answered or not finite).
void meterRideFrame(RideRecord& ride, const SimWorld& world, const SimVehicle& taxi,
                    std::optional<float> speedRead) {
    const std::uint32_t dt = elapsedSince(world.clockMs, ride.lastMeterMs);
    const double driven = distance2D(ride.lastMeterAt, taxi.position);
    ride.meteredMetres += std::max(metresAt(std::fabs(taxi.speed), dt), driven);
    ride.meteredMs += dt;
    if (speedRead && std::isfinite(*speedRead)) {
        const float speed = std::fabs(*speedRead);
        if (static_cast<double>(speed) >= kMeteredSpeed) ride.leastMetres += metresAt(speed, dt);
        if (speed < kSlowSpeed) ride.leastSlowMs += dt;
    }
    ride.lastMeterMs = world.clockMs;
    ride.lastMeterAt = taxi.position;
}

}  // namespace

// Who sits in the taxi this frame and the passenger count the job asked for.
// Noted before the frame's payment is checked too: the job may close the
// boarding in the very frame it pays.
void noteAboard(ChaosChecks& checks, const SimWorld& world) {
    if (!checks.ride || checks.ride->paid) return;
    RideRecord& ride = *checks.ride;
    if (checks.asked.passengersAboard) ride.chargedPassengers = checks.asked.passengersAboard;
    if (checks.asked.passengerCountUnanswered) ride.chargedPassengers = 0;
    const SimVehicle* taxi = vehicleOf(world, checks.taxi);
    if (taxi == nullptr) return;
    for (const PedHandle occupant : taxi->passengerSeats) {
        if (occupant != 0) ride.carried.insert(occupant);
    }
}

void followRide(ChaosChecks& checks, const SimWorld& world, std::int32_t wantedBefore) {
    if (checks.asked.tripStart) startRide(checks, world);
    if (!checks.ride || checks.ride->paid) return;
    RideRecord& ride = *checks.ride;
    const SimVehicle* taxi = vehicleOf(world, checks.taxi);
    if (taxi == nullptr) return;
    if (!ride.destination && !world.drawnMarkers.empty()) ride.destination = world.drawnMarkers.back().position;
    if (checks.asked.rideFrame && !checks.asked.tripStart) meterRideFrame(ride, world, *taxi, checks.asked.speedRead);
    noteAboard(checks, world);
    if (world.wantedLevel < wantedBefore) ride.wantedShed += wantedBefore - world.wantedLevel;
}

}  // namespace chaos_checks
