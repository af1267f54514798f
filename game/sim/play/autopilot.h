#pragma once
// A plausible player for the taxi job. It goes only by what a player sees:
// the lines the job drew in the frame just run, the map blips that carry a
// route (the waiting passenger's blip sits on the ped, the destination's at
// coordinates) and its own taxi. Deterministic.
//
// Call playAutopilot once per frame, after the job's frame and before the
// next beginFrame: it sets the world's input for the next frame and steers
// the taxi along the streets: cruising while the job looks for passengers, to
// the passenger and to the destination at city speeds, standing still
// otherwise. It presses the start key when idle in a taxi and the horn when
// asked to sound it, each held as a hand holds it (hands.h).
#include <optional>

#include "sim/play/hands.h"
#include "sim/world/world.h"

struct Autopilot {
    VehicleHandle taxi = 0;  // the taxi it last drove; it gets back in when out of it
    int cruiseLeg = 0;       // which way the next cruise goes: north, east, south, west in turn
    std::optional<Vec3> cruiseTarget;
    Hands hands = makeHands(1);  // a run seeds them from its own seed
};

void playAutopilot(Autopilot& pilot, SimWorld& world);
