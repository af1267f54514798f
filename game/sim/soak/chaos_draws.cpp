// The draws of the fault injectors, all from the chaos's one engine.
#include "sim/soak/chaos_draws.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "sim/world/city_map.h"
#include "sim/world/frame_clock.h"

namespace chaos_faults {

// A zero rate short-circuits before the draw, so that kind leaves the engine's sequence untouched.
bool roll(Chaos& chaos, const FaultScene& scene, FaultKind k) {
    const double rate = chaos.settings.rates[kind(k)];
    return rate > 0.0 &&
           happensInFrame(rate, scene.frameMs, std::uniform_real_distribution<double>(0.0, 1.0)(chaos.random));
}

// Both ends can be drawn and `low` must not exceed `high`, so callers of `pick` rule out empty
// lists first.
int between(Chaos& chaos, int low, int high) { return std::uniform_int_distribution<int>(low, high)(chaos.random); }

int framesLasting(Chaos& chaos, int shortestMs, int longestMs) {
    // Division rounds down: 5000 ms at 33 ms a frame gives 151 frames. A result of 0 becomes 1, as
    // wreckTaxi reads 0 as no new taxi due.
    return std::max(1, between(chaos, shortestMs, longestMs) / static_cast<int>(chaos.frameMs));
}

float betweenF(Chaos& chaos, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(chaos.random);
}

Vec3 pointAround(Chaos& chaos, const Vec3& centre, float nearest, float farthest) {
    const float angle = betweenF(chaos, 0.0f, 2.0f * std::numbers::pi_v<float>);
    const float distance = betweenF(chaos, nearest, farthest);
    // The distance range holds for the point before it is moved onto a street.
    return city::closestStreetPoint(centre.x + std::cos(angle) * distance, centre.y + std::sin(angle) * distance);
}

void count(Chaos& chaos, FaultKind k) { ++chaos.injected[kind(k)]; }

}  // namespace chaos_faults
