#include "taxi/trip_start.h"

#include "host/host_address_table.h"
#include "host/natives.h"
#include "taxi/mission_state.h"
#include "taxi/numeric.h"
#include "taxi/speech.h"
#include "taxi/uniform_draw.h"

namespace {
constexpr std::int32_t kDestinationBlipColour = 5;

struct IntRange {
    std::int32_t low;
    std::int32_t high;
};

struct DestinationArea {
    IntRange x;
    IntRange y;
};

// A square around the taxi, each bound truncated toward zero.
IntRange around(float centre, std::int32_t halfSide) {
    const float half = static_cast<float>(halfSide);
    return {truncateToInt(centre - half), truncateToInt(centre + half)};
}

DestinationArea chooseArea(Vec3 taxi) {
    if (drawUniform(mission.jobRandom, 1, mission.settings.destBoxDrawMax) > mission.settings.destBoxThreshold) {
        return {{mission.settings.destBoxXMin, mission.settings.destBoxXMax}, {mission.settings.destBoxYMin, mission.settings.destBoxYMax}};
    }
    return {around(taxi.x, mission.settings.destNearRange), around(taxi.y, mission.settings.destNearRange)};
}

Vec3 drawDestination(Vec3 taxi) {
    const DestinationArea area = chooseArea(taxi);
    Vec3 node;
    for (std::int32_t attempt = 1; attempt <= mission.settings.mostDestinationAttempts; ++attempt) {
        const auto x = static_cast<float>(drawUniform(mission.jobRandom, area.x.low, area.x.high));
        const auto y = static_cast<float>(drawUniform(mission.jobRandom, area.y.low, area.y.high));
        GetClosestPathNode(x, y, 0.0f, &node);
        float distance = 0.0f;
        GetDistance2D(node.x, node.y, taxi.x, taxi.y, &distance);
        float ground = 0.0f;
        GetGroundHeight(x, y, &ground);
        if (distance >= static_cast<float>(mission.settings.minTripDistance) &&
            ground >= mission.settings.minDestinationGround) {
            break;
        }
    }
    return node;
}

void nameDestination(Vec3 node) {
    std::int32_t placeKey = 0;
    std::int32_t unusedKey = 0;
    GetPlaceKeysAt(node.x, node.y, node.z, &placeKey, &unusedKey);
    // A host without a text for the key answers null; the meter then shows no name.
    const char* name = GetKeyText(placeKey);
    mission.destinationName.assign(name);
}

// The passenger's marker goes, and the destination's comes with the route.
// Boarding takes the passenger's marker down once it has seated everyone;
// with more passengers listed than free seats it leaves it up, and a ride
// must not keep a second route back to the pickup.
void markDestination(Vec3 node) {
    RemoveBlip(mission.searchBlip);
    SetBlipRoute(mission.destinationBlip, false);
    RemoveBlip(mission.destinationBlip);
    AddBlipForCoord(node.x, node.y, node.z, &mission.destinationBlip);
    SetBlipColour(mission.destinationBlip, kDestinationBlipColour);
    SetBlipRoute(mission.destinationBlip, true);
}
}  // namespace

void startTrip() {
    Vec3 taxi;
    GetVehicleCoordinates(mission.taxi, &taxi.x, &taxi.y, &taxi.z);
    const Vec3 node = drawDestination(taxi);
    mission.riding = true;
    nameDestination(node);
    mission.destination = node;
    mission.rideStart = taxi;
    mission.trip.review = TripReview(mission.taxi, mission.rideStart, mission.destination, mission.settings);
    markDestination(node);

    const std::uint32_t now = readHostTimeMs();
    mission.lastMeterTime = now;
    mission.boardingClosed = false;
    if (!mission.passengers.empty() && DoesPedExist(mission.passengers.front())) {
        sayLine(mission.passengers.front(), kTripStartContext);
        mission.nextChatterTime = now + static_cast<std::uint32_t>(mission.settings.firstChatterDelayMs);
    }
}
