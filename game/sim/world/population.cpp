/*
 * Keeps the number of unkept pedestrians around the player topped up. Each call counts those
 * within the despawn radius, removes those beyond it, and then draws random pavement places and
 * models until the wanted number is reached or no fitting place turns up. All draws come from the
 * world's own generator, so their order is part of what makes a run repeatable for a seed.
 */
#include "sim/world/population.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"

namespace {

constexpr float kPavementOffset = 5.0f;  // metres from the street line
constexpr int kPlacesTried = 8;           // per ped to spawn, before giving up for this step

bool ambient(const SimWorld& world, PedHandle handle, const SimPed& ped) {
    return handle != world.playerPed && !ped.keptByScript;
}

ModelId drawModel(SimWorld& world) {
    constexpr std::size_t refused = sim_models::kRefusedPeds.size();
    constexpr std::size_t all = refused + sim_models::kOrdinaryPeds.size();
    // Both lists are drawn from as one range of 16: picks 0 to 3 are refused models, 4 is the
    // first ordinary one and 15 the last.
    const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, all - 1)(world.random);
    return pick < refused ? sim_models::kRefusedPeds[pick] : sim_models::kOrdinaryPeds[pick - refused];
}

// A point on a pavement somewhere around `centre`, not necessarily within
// the spawn radii.
Vec3 pavementAround(SimWorld& world, const Vec3& centre, float nearest, float farthest) {
    const float angle = std::uniform_real_distribution<float>(0.0f, 2.0f * std::numbers::pi_v<float>)(world.random);
    const float distance = std::uniform_real_distribution<float>(nearest, farthest)(world.random);
    const bool leftSide = std::bernoulli_distribution(0.5)(world.random);
    // Snapping to the street changes the distance from the centre, which is why the caller
    // measures it again.
    Vec3 pavement = city::closestStreetPoint(centre.x + std::cos(angle) * distance,
                                             centre.y + std::sin(angle) * distance);
    const float side = leftSide ? -kPavementOffset : kPavementOffset;
    // The shift must go across the street, so it is along x on a north-south street and along y
    // otherwise. At a crossing the first case wins.
    if (city::onNorthSouthStreet(pavement, 0.5f)) {
        pavement.x += side;
    } else {
        pavement.y += side;
    }
    pavement.z = city::surfaceHeight(pavement.x, pavement.y);
    return pavement;
}

// False when no pavement between the spawn radii turned up.
bool spawnAmbientPed(SimWorld& world, const Vec3& centre) {
    // The radii are put in order because uniform_real_distribution requires its lower bound not to
    // exceed the upper.
    const float nearest = std::min(world.spawnRadiusMin, world.spawnRadiusMax);
    const float farthest = std::max(world.spawnRadiusMin, world.spawnRadiusMax);
    for (int tries = 0; tries < kPlacesTried; ++tries) {
        const Vec3 place = pavementAround(world, centre, nearest, farthest);
        const float away = std::hypot(place.x - centre.x, place.y - centre.y);
        if (away >= nearest && away <= farthest) {
            spawnPed(world, place, drawModel(world));
            return true;
        }
    }
    return false;
}

}  // namespace

void keepAmbientPopulation(SimWorld& world) {
    const Vec3 centre = playerPosition(world);
    // Handles are collected first, since erasing from the map inside the loop could invalidate the
    // iterator it stands on.
    std::vector<PedHandle> forgotten;
    int about = 0;
    for (const auto& [handle, ped] : world.peds) {
        if (!ambient(world, handle, ped)) continue;
        if (std::hypot(ped.position.x - centre.x, ped.position.y - centre.y) > world.despawnRadius) {
            forgotten.push_back(handle);
        } else {
            ++about;
        }
    }
    for (PedHandle handle : forgotten) removePed(world, handle);
    for (; about < world.ambientPeds; ++about) {
        // One failed spawn ends the topping up for this call; the next call counts afresh and
        // tries again.
        if (!spawnAmbientPed(world, centre)) return;
    }
}
