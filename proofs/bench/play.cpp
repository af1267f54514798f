#include "bench/play.h"

#include "sim/session/job_session.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"

namespace {
constexpr std::uint32_t kWorldSeed = 11;
constexpr std::uint32_t kJobSeed = 5;
constexpr std::uint32_t kTipSeed = 6;
// The game calendar starts at 21:00 and runs a game minute per second of the
// clock: every fare of the bench is found at night and carries the surcharge.
constexpr std::uint32_t kClockAtStartMs = 60'000;
constexpr std::int32_t kStartHour = 21;
constexpr std::int32_t kTaxiSeats = 3;
}  // namespace

Play::Play() : world(kWorldSeed) {
    world.ambientPeds = 0;
    world.clockMs = kClockAtStartMs;
    world.calendarStartHour = kStartHour;
    world.recordCommandCalls = false;
    const Vec3 start{0.0f, 20.0f, city::surfaceHeight(0.0f, 20.0f)};
    taxi = spawnVehicle(world, start, 0.0f, sim_models::kTaxis[0], kTaxiSeats);
    putPlayerInVehicle(world, taxi);
    startJobSession(world, {kJobSeed, kTipSeed});
}

Play::~Play() { endJobSession(); }

void stepWorld(Play& play) { beginFrame(play.world, kSimFrameMs); }

void afterFrame(Play& play) {
    play.world.keysDown.clear();
    play.world.hornPressed = false;
    if (play.autopilotDrives) playAutopilot(play.pilot, play.world);
}

void playFrame(Play& play) {
    stepWorld(play);
    runJobFrame();
    afterFrame(play);
}

void playFrameWithKey(Play& play, std::int32_t scanCode) {
    play.world.keysDown = {scanCode};
    playFrame(play);
}
