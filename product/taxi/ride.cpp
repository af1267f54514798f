#include "taxi/ride.h"

#include <cmath>

#include "host/host_address_table.h"
#include "host/natives.h"
#include "hud/palette.h"
#include "taxi/chatter.h"
#include "taxi/fare_end.h"
#include "taxi/host_reading.h"
#include "taxi/job_clock.h"
#include "taxi/job_panels.h"
#include "taxi/mission_state.h"
#include "taxi/pickup.h"
#include "taxi/quit_press.h"
#include "taxi/ride_abort.h"

namespace {
// The destination marker the host draws every ride frame.
constexpr float kMarkerSize = 0.0f;
constexpr Colour kMarkerColour{128, 128, 0};
constexpr std::int32_t kMarkerAlpha = 64;

// A clock that went back since the previous ride frame costs the ride no
// time: the meter counts none of the jump, and the review's start moves back
// with the clock, so that the passenger judges the time actually driven
// rather than weeks of it.
void followClockBack(std::uint32_t now) {
    if (wentBack(now, mission.lastMeterTime)) mission.trip.review.startTimeMs -= mission.lastMeterTime - now;
}

// A host may read a car backing up as a negative speed: the meter, as the
// payment's standstill, takes the reading's magnitude, so that reversing at
// 20 m/s is metered as driving at 20 m/s.
void meterFrame(std::uint32_t now, float speed) {
    const std::uint32_t dt = elapsedSince(now, mission.lastMeterTime);
    mission.lastMeterTime = now;
    const float magnitude = std::fabs(speed);
    if (isKnown(magnitude) && static_cast<double>(magnitude) >= mission.settings.meteredSpeed) {
        const float seconds = static_cast<float>(dt) / static_cast<float>(kMsPerSecond);
        mission.trip.distanceMetres += static_cast<double>(seconds) * static_cast<double>(magnitude);
    }
    if (magnitude < mission.settings.slowSpeed) mission.trip.slowTrafficMs += dt;
}

// Counts who is aboard and lets the others go, once a ride.
void closeBoardingOnce() {
    if (mission.boardingClosed) return;
    closeBoarding();
    mission.boardingClosed = true;
}

// Arrival pays for those aboard. A ride that ends before the taxi left the
// pickup spot, or whose departure the host never told, closes its boarding
// here; with nobody left aboard it is lost, as it would be on departure.
void arrive() {
    closeBoardingOnce();
    finishFare(!mission.passengers.empty());
}

// The boarding closes once the taxi has left the pickup spot. A distance the
// host cannot tell (no answer, NaN or infinite, as from a ride start it could
// not place) is not a departure.
void closeBoardingOnDeparture(const Vec3& taxi) {
    if (mission.boardingClosed) return;
    float fromStart = kNoReading;
    GetDistance2D(taxi.x, taxi.y, mission.rideStart.x, mission.rideStart.y, &fromStart);
    if (isKnown(fromStart) && fromStart > static_cast<float>(mission.settings.nearDistance)) closeBoardingOnce();
}
}  // namespace

void rideFrame() {
    showTitle();
    if (quitPressed()) {
        // The passengers get out without paying and no result screen follows.
        mission.riding = false;
        finishFare(false);
        mission.resultUntil = 0;
        return;
    }

    const Vec3& target = mission.destination;
    DrawColouredMarker(target.x, target.y, target.z, kMarkerSize, kMarkerSize, kMarkerColour.r, kMarkerColour.g,
                       kMarkerColour.b, kMarkerAlpha);
    Vec3 taxi = kNoPosition;
    GetVehicleCoordinates(mission.taxi, &taxi.x, &taxi.y, &taxi.z);
    float distance = kNoReading;
    GetDistance2D(target.x, target.y, taxi.x, taxi.y, &distance);
    float speed = kNoReading;
    GetVehicleSpeed(mission.taxi, &speed);
    const std::uint32_t now = readHostTimeMs();
    followClockBack(now);  // before an arrival reviews the ride

    // Paid only on readings the host actually gave: no answer (for the taxi's
    // position too) or a NaN or infinite one never counts as arrived or as
    // standing still.
    bool arrived = false;
    if (isKnown(distance) && distance < static_cast<float>(mission.settings.arrivalRadius)) {
        // A host may read a car backing away as a negative speed: standing
        // still is a small speed either way.
        if (isKnown(speed) && std::fabs(speed) < mission.settings.stoppedSpeed) {
            arrive();
            arrived = true;
        } else {
            showHint("Stop");
        }
    } else {
        showHint("Go to destination");
    }

    meterFrame(now, speed);
    mission.trip.updateFare(mission.settings);
    showMeter();

    closeBoardingOnDeparture(taxi);
    // The fare ended on arrival stays as it ended: a taxi that reads wrecked
    // or immobilised as it stops (braked into something) does not turn a
    // paid fare into a lost one.
    if (!arrived) checkRideAbort();
    passengerChatter();
}
