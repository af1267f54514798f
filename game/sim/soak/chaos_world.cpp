// The faults that strike the world: a passenger vanishes, dies or turns
// hostile, the taxi is wrecked (and the player takes a new one), a released
// ped's handle names another ped, the clock nears its wrap or jumps back as a
// saved game loads, and a frame hitches.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "host/natives.h"
#include "sim/soak/chaos_draws.h"
#include "sim/soak/chaos_faults.h"
#include "sim/world/city_map.h"
#include "sim/world/frame_clock.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"

namespace {

constexpr std::uint32_t kWrapRoom = 30'000;  // a wrap comes this soon at the latest
constexpr std::uint32_t kLongestLoadJumpMs = 3'600'000;
constexpr float kNewTaxiNearest = 60.0f;
constexpr float kNewTaxiFarthest = 120.0f;
constexpr std::size_t kLeftTaxisKept = 4;  // the latest taxis left behind stay in the world
constexpr float kReusedPedNearest = 8.0f;
constexpr float kReusedPedFarthest = 40.0f;
constexpr std::size_t kMostReleasedKept = 64;
// After a wreck, until the player takes a new taxi, in game time (ms).
constexpr int kShortestNewTaxiMs = 5'000;
constexpr int kLongestNewTaxiMs = 60'000;

// The peds the job holds: every ped kept by a script but the player's.
std::vector<PedHandle> jobPeds(const SimWorld& world, bool livingOnly) {
    std::vector<PedHandle> peds;
    for (const auto& [handle, ped] : world.peds) {
        if (handle == world.playerPed || !ped.keptByScript) continue;
        if (livingOnly && (ped.dead || ped.hostileToPlayer)) continue;
        peds.push_back(handle);
    }
    return peds;
}

bool rideUnderWay(const SimWorld& world) {
    return std::any_of(world.blips.begin(), world.blips.end(),
                       [](const auto& entry) { return entry.second.ped == 0 && entry.second.route; });
}

}  // namespace

void takeNewTaxi(Chaos& chaos, SimWorld& world, Autopilot& pilot) {
    using namespace chaos_faults;
    const SimVehicle* old = findVehicle(world, pilot.taxi);
    const Vec3 from = old != nullptr ? old->position : playerPosition(world);
    Vec3 at = pointAround(chaos, from, kNewTaxiNearest, kNewTaxiFarthest);
    at.z = city::surfaceHeight(at.x, at.y);
    const ModelId model = pick(chaos, sim_models::kTaxis);
    // One draw a statement: the order of a call's arguments is the compiler's.
    const int seats = between(chaos, 1, 4);
    const float heading = betweenF(chaos, 0.0f, 360.0f);
    const VehicleHandle taxi = spawnVehicle(world, at, heading, model, seats);
    chaos.walk.to.reset();
    putPlayerInVehicle(world, taxi);
    // The host clears away cars left behind long ago, as a game does; a soak
    // of thousands of fares would otherwise drive among thousands of them.
    chaos.wreck.leftTaxis.push_back(pilot.taxi);
    if (chaos.wreck.leftTaxis.size() > kLeftTaxisKept) {
        removeVehicle(world, chaos.wreck.leftTaxis.front());
        chaos.wreck.leftTaxis.pop_front();
    }
    pilot.taxi = taxi;
    pilot.cruiseTarget.reset();
}

namespace chaos_faults {

// One of the job's peds vanishes, dies or turns hostile, as `k` says.
void harmPassenger(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!roll(chaos, scene, k)) return;
    const std::vector<PedHandle> peds = jobPeds(scene.world, k != FaultKind::vanish);
    if (peds.empty()) return;
    const PedHandle ped = pick(chaos, peds);
    if (k == FaultKind::vanish) removePed(scene.world, ped);
    if (k == FaultKind::die) killPed(scene.world, ped);
    if (k == FaultKind::hostile) makeHostile(scene.world, ped);
    count(chaos, k);
}

// The taxi is wrecked or immobilised, and some frames later the player takes
// a new one; no second wreck comes before that.
void wreckTaxi(Chaos& chaos, FaultScene& scene, FaultKind k) {
    TaxiWreck& wreck = chaos.wreck;
    if (wreck.newTaxiFramesLeft > 0 && --wreck.newTaxiFramesLeft == 0) takeNewTaxi(chaos, scene.world, scene.pilot);
    if (!roll(chaos, scene, k)) return;
    SimVehicle* taxi = findVehicle(scene.world, scene.pilot.taxi);
    if (taxi == nullptr || taxi->wrecked || taxi->immobilised || wreck.newTaxiFramesLeft > 0) return;
    if (between(chaos, 0, 1) == 0) {
        wreckVehicle(scene.world, scene.pilot.taxi);
    } else {
        immobiliseVehicle(scene.world, scene.pilot.taxi);
    }
    wreck.newTaxiFramesLeft = framesLasting(chaos, kShortestNewTaxiMs, kLongestNewTaxiMs);
    count(chaos, k);
}

// The handle of a ped the job let go goes to a new ped near the player.
void reuseHandle(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!roll(chaos, scene, k)) return;
    SimWorld& world = scene.world;
    std::vector<PedHandle>& released = chaos.released.handles;
    std::erase_if(released, [&](PedHandle handle) {
        const SimPed* ped = findPed(world, handle);
        return ped != nullptr && ped->keptByScript;
    });
    if (released.empty()) return;
    const std::size_t index = static_cast<std::size_t>(between(chaos, 0, static_cast<int>(released.size()) - 1));
    const PedHandle handle = released[index];
    released.erase(released.begin() + static_cast<std::ptrdiff_t>(index));
    removePed(world, handle);
    Vec3 at = pointAround(chaos, playerPosition(world), kReusedPedNearest, kReusedPedFarthest);
    at.z = city::surfaceHeight(at.x, at.y);
    SimPed& ped = world.peds[handle];
    ped = SimPed{};
    ped.position = at;
    ped.model = pick(chaos, sim_models::kOrdinaryPeds);
    count(chaos, k);
}

// Notes the peds the job releases, whose handles the reuse fault hands on.
void noteReleased(Chaos& chaos, SimWorld&, const CommandCall& call, NativeCallContext&) {
    if (call.hash != native_hash::ReleasePed) return;
    const auto* handle = reinterpret_cast<const PedHandle*>(static_cast<std::uintptr_t>(call.slots[0]));
    std::vector<PedHandle>& released = chaos.released.handles;
    if (handle != nullptr && released.size() < kMostReleasedKept &&
        std::find(released.begin(), released.end(), *handle) == released.end()) {
        released.push_back(*handle);
    }
}

// Only from the lower half of the clock, so that, seen through the job's
// wrap-safe differences, the move is a step back and never weeks forward.
void moveClockBeforeWrap(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!roll(chaos, scene, k)) return;
    SimWorld& world = scene.world;
    if (!rideUnderWay(world) || world.clockMs >= 0x8000'0000u - kWrapRoom) return;
    world.clockMs = static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(between(chaos, 1000, kWrapRoom)));
    count(chaos, k);
}

void loadSavedGame(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!roll(chaos, scene, k)) return;
    SimWorld& world = scene.world;
    if (world.clockMs < 1000) return;
    const std::uint32_t longest = std::min(world.clockMs, kLongestLoadJumpMs);
    world.clockMs -= static_cast<std::uint32_t>(between(chaos, 1000, static_cast<int>(longest)));
    count(chaos, k);
    scene.gameLoaded = true;
}

std::string wreckInForce(const Chaos& chaos) {
    const int newTaxiIn = chaos.wreck.newTaxiFramesLeft;
    return newTaxiIn > 0 ? fmt::format("a new taxi in {} frames", newTaxiIn) : "";
}

// A single frame lasts far longer: the game loads, saves or has lost the
// window's focus.
void hitchFrame(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!roll(chaos, scene, k)) return;
    scene.frameMs = drawHitchMs(chaos.random);
    count(chaos, k);
}

}  // namespace chaos_faults
