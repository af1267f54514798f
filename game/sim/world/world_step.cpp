#include "sim/world/hand_controls.h"
#include "sim/world/ped_step.h"
#include "sim/world/population.h"
#include "sim/world/vehicle_motion.h"
#include "sim/world/world.h"

void beginFrame(SimWorld& world, std::uint32_t dtMs) {
    world.drawnTexts.clear();
    world.drawnRects.clear();
    world.drawnMarkers.clear();
    world.commandCalls.clear();
    world.commandCount = 0;
    world.randomPedSearchArmed = false;  // a script allows the random search for the frame it asks in

    world.clockMs += dtMs;  // unsigned: wraps at 2^32 like the host's clock
    world.lastFrameMs = dtMs;
    const float seconds = static_cast<float>(dtMs) / 1000.0f;
    if (world.playedByHand) stepHandControls(world, seconds);
    stepVehicles(world, seconds);
    stepPeds(world, seconds);
    keepAmbientPopulation(world);
}
