#pragma once
// What a fault injector strikes, and the draws it makes. Every draw of the
// chaos, a chance rolled or a value picked, comes from its one engine
// (Chaos::random) in the order the injectors run, so that a seed plays the
// same soak from build to build.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "sim/play/autopilot.h"
#include "sim/soak/chaos.h"
#include "sim/world/world.h"

// What an injector may strike, and what it tells the frame.
struct FaultScene {
    SimWorld& world;
    Autopilot& pilot;
    std::uint32_t frameMs = 0;  // the frame's length, over which chances are rolled; a hitch lengthens it
    bool gameLoaded = false;    // a saved game was loaded: the host runs its game-start event
};

namespace chaos_faults {

constexpr std::size_t kind(FaultKind k) { return static_cast<std::size_t>(k); }

// Kind `k` strikes in the scene's frame, at its chance for the run: one draw,
// none for a kind left out.
bool roll(Chaos& chaos, const FaultScene& scene, FaultKind k);
int between(Chaos& chaos, int low, int high);
float betweenF(Chaos& chaos, float low, float high);
// The frames of the run that last from `shortestMs` to `longestMs` of game
// time; one at the least.
int framesLasting(Chaos& chaos, int shortestMs, int longestMs);

template <class List>
auto pick(Chaos& chaos, const List& list) {
    return list[static_cast<std::size_t>(between(chaos, 0, static_cast<int>(std::size(list)) - 1))];
}

// A point of a street, `nearest` to `farthest` from `centre` in a random
// direction.
Vec3 pointAround(Chaos& chaos, const Vec3& centre, float nearest, float farthest);

// One more fault of kind `k` injected.
void count(Chaos& chaos, FaultKind k);

}  // namespace chaos_faults
