/*
 * Makes an in-between frame by copying the earlier one and moving in the copy whatever the later
 * one also holds. The taxi, the player on foot and the peds share one template that moves the
 * position in a straight line and turns the heading the short way round. Peds are paired by
 * handle, not by their place in the list. Markers come last, because they take their position from
 * peds that have already moved.
 */
#include "render/frame_blend.h"

#include <algorithm>
#include <cmath>

namespace {

// Farther than this between two played frames is a jump, not a move.
constexpr float kLongestMove = 60.0f;  // metres

float between(float from, float to, double fraction) {
    return static_cast<float>(from + (to - from) * fraction);
}

// From 350 to 10 the turn is 20, not -340, so halfway gives 360. The result is not wrapped back
// into 0..360.
float headingBetween(float from, float to, double fraction) {
    const float turn = std::remainder(to - from, 360.0f);  // the short way, -180..180
    return static_cast<float>(from + turn * fraction);
}

bool near(float x1, float y1, float x2, float y2) { return std::hypot(x2 - x1, y2 - y1) <= kLongestMove; }

template <class Thing>
void move(Thing& thing, const Thing& to, double fraction) {
    // After a jump the thing keeps its whole earlier pose, heading included, instead of gliding
    // across the city.
    if (!near(thing.x, thing.y, to.x, to.y)) return;
    thing.x = between(thing.x, to.x, fraction);
    thing.y = between(thing.y, to.y, fraction);
    thing.heading = headingBetween(thing.heading, to.heading, fraction);
}

const TracePed* findPed(const TraceWorld& world, std::int32_t handle) {
    const auto at = std::find_if(world.peds.begin(), world.peds.end(),
                                 [&](const TracePed& ped) { return ped.handle == handle; });
    return at == world.peds.end() ? nullptr : &*at;
}

}  // namespace

TraceFrame frameBetween(const TraceFrame& a, const TraceFrame& b, double fraction) {
    TraceFrame frame = a;
    fraction = std::clamp(fraction, 0.0, 1.0);
    TraceWorld& world = frame.world;
    if (world.taxi && b.world.taxi) {
        move(*world.taxi, *b.world.taxi, fraction);
        world.taxi->speed = between(world.taxi->speed, b.world.taxi->speed, fraction);
    }
    if (world.playerOnFoot && b.world.playerOnFoot) move(*world.playerOnFoot, *b.world.playerOnFoot, fraction);
    for (TracePed& ped : world.peds) {
        const TracePed* later = findPed(b.world, ped.handle);
        // A ped getting into or out of a seat jumps: it is drawn in the taxi.
        if (later != nullptr && (later->seat == kTraceNoSeat) == (ped.seat == kTraceNoSeat)) {
            move(ped, *later, fraction);
        }
    }
    for (TraceMarker& marker : world.markers) {
        if (marker.ped == 0) continue;  // a place stays put
        // Looks in the copied world, where the peds have moved, so the marker stays on its ped.
        // With no such ped it stays where `a` had it.
        if (const TracePed* ped = findPed(world, marker.ped)) {
            marker.x = ped->x;
            marker.y = ped->y;
        }
    }
    return frame;
}
