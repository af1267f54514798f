// The player's mischief after the job's frame: the driver gets out and walks
// off, sometimes past the job's leash, stands a while and comes back; keys
// are held on top of the player's own, as a hand holds them or stuck. Then
// the player's input for the next frame.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include <fmt/format.h>

#include "sim/play/hands.h"
#include "sim/play/job_facts.h"
#include "sim/soak/chaos_draws.h"
#include "sim/soak/chaos_faults.h"
#include "sim/world/city_map.h"
#include "sim/world/world_helpers.h"

namespace {

constexpr float kWalkSpeed = 1.4f;  // m/s
constexpr float kShortestWalk = 5.0f;
constexpr float kLongestWalk = 80.0f;      // well past the job's leash
constexpr int kLongestStandMs = 20'000;    // at the end of a walk, before going back
// A key the keys fault holds far longer than a hand holds it: stuck.
constexpr int kStuckOneIn = 3;
constexpr int kShortestStuckMs = 1'000;
constexpr int kLongestStuckMs = 30'000;

// One step of the walk; false once it is over and the player goes back.
bool walk(Chaos& chaos, SimWorld& world) {
    SimPed* me = findPed(world, world.playerPed);
    if (me == nullptr || me->vehicle != 0) {
        chaos.walk.to.reset();
        return false;
    }
    const float dx = chaos.walk.to->x - me->position.x;
    const float dy = chaos.walk.to->y - me->position.y;
    const float gap = std::hypot(dx, dy);
    const float step = kWalkSpeed * static_cast<float>(world.lastFrameMs) / 1000.0f;
    if (gap > step) {
        me->position.x += dx / gap * step;
        me->position.y += dy / gap * step;
        me->position.z = city::surfaceHeight(me->position.x, me->position.y);
        return true;
    }
    if (chaos.walk.standFramesLeft > 0) {
        --chaos.walk.standFramesLeft;
        return true;
    }
    chaos.walk.to.reset();
    return false;
}

// The frame just played counts off the keys held; those whose time is up
// come up.
void countHeldKeys(Chaos& chaos, std::uint32_t frameMs) {
    for (KeyHold& press : chaos.held.presses) press.leftMs -= std::min(press.leftMs, frameMs);
    std::erase_if(chaos.held.presses, [](const KeyHold& press) { return press.leftMs == 0; });
}

// The keys pressed stay down for their time, on top of the player's input.
void holdKeys(const Chaos& chaos, SimWorld& world) {
    for (const KeyHold& press : chaos.held.presses) {
        if (press.key == kHornControl) {
            world.hornPressed = true;
        } else {
            world.keysDown.insert(press.key);
        }
    }
}

}  // namespace

namespace chaos_faults {

// The player, at the wheel, gets out and walks off.
void startWalk(Chaos& chaos, FaultScene& scene, FaultKind k) {
    SimWorld& world = scene.world;
    const SimPed* driver = findPed(world, world.playerPed);
    const bool driving = driver != nullptr && driver->vehicle != 0 && driver->seat == kDriverSeat;
    if (chaos.walk.to || !driving || !roll(chaos, scene, k)) return;
    playerLeaveVehicle(world);
    const SimPed* me = findPed(world, world.playerPed);
    if (me == nullptr) return;
    const float angle = betweenF(chaos, 0.0f, 2.0f * std::numbers::pi_v<float>);
    const float distance = betweenF(chaos, kShortestWalk, kLongestWalk);
    chaos.walk.to =
        Vec3{me->position.x + std::cos(angle) * distance, me->position.y + std::sin(angle) * distance, 0.0f};
    chaos.walk.standFramesLeft = framesLasting(chaos, 0, kLongestStandMs);
    count(chaos, k);
}

// Held as a hand holds it (a tap, the horn, now and then seconds), or now
// and then stuck for far longer.
void pressKey(Chaos& chaos, FaultScene& scene, FaultKind k) {
    if (!roll(chaos, scene, k)) return;
    constexpr std::array<std::int32_t, 3> kKeys = {keys::kQuit, keys::kStart, kHornControl};
    const std::int32_t key = pick(chaos, kKeys);
    const std::uint32_t heldMs = between(chaos, 1, kStuckOneIn) == 1
                                     ? static_cast<std::uint32_t>(between(chaos, kShortestStuckMs, kLongestStuckMs))
                                     : drawHoldMs(chaos.random, key);
    chaos.held.presses.push_back({key, heldMs});
    count(chaos, k);
}

std::string walkInForce(const Chaos& chaos) { return chaos.walk.to ? "walking away" : ""; }

std::string keysInForce(const Chaos& chaos) {
    return chaos.held.presses.empty() ? "" : fmt::format("{} keys held", chaos.held.presses.size());
}

}  // namespace chaos_faults

void playChaosPlayer(Chaos& chaos, Autopilot& pilot, SimWorld& world) {
    FaultScene scene{world, pilot, world.lastFrameMs};
    countHeldKeys(chaos, world.lastFrameMs);
    injectAt(FaultMoment::player, chaos, scene);
    if (chaos.walk.to && walk(chaos, world)) {
        // Off on foot, the player's hands leave the keys.
        world.keysDown.clear();
        world.hornPressed = false;
        letGoAll(pilot.hands);
    } else {
        playAutopilot(pilot, world);
    }
    holdKeys(chaos, world);
}
