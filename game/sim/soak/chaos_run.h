#pragma once
// A chaos soak of the job, frame by frame: the world steps, chaos strikes,
// the job runs its frame, the host checks it and the player reacts. The
// caller attaches the world as the host and hands in the job's listeners.
#include <cstdint>
#include <functional>
#include <string_view>

#include "sim/play/autopilot.h"
#include "sim/soak/chaos.h"
#include "sim/soak/chaos_checks.h"
#include "sim/world/frame_clock.h"
#include "sim/world/world.h"

// A violation found while faults bend the host's answers ends with them:
// " (in force: ...)".
inline constexpr std::string_view kFaultsInForceLead = " (in force: ";

// The host's two events, as the job registers them: the job's functions
// called directly, or the host's call sites that reach the plug-in's.
struct JobListeners {
    std::function<void()> onFrame;
    std::function<void()> onGameStart;
};

struct ChaosRun {
    Autopilot pilot;
    Chaos chaos;
    ChaosChecks checks;
    FrameClock clock;  // the frames' ordinary lengths; the hitches are faults
    bool overdueHandled = false;
};

// Sets the run up on a fresh world: the faults to inject, the frame rate, a
// quieter street (fewer bystanders, no command record) that costs less per
// frame, the run's fault bending and checks on the world's command watchers
// (the run must outlive them), the player's hands seeded, and the player at
// the wheel of a taxi.
void startChaosRun(ChaosRun& run, SimWorld& world, const ChaosSettings& faults, std::uint32_t seed,
                   std::uint32_t fps = kDefaultFrameRate);
void playChaosFrame(ChaosRun& run, SimWorld& world, const JobListeners& job);
// The same frame in two halves, for a caller that looks at the frame as the
// job and the checks left it before the player reacts: the world steps, chaos
// strikes, the job runs its frame and the host checks it; then the player.
void runChaosFrame(ChaosRun& run, SimWorld& world, const JobListeners& job);
void reactToChaosFrame(ChaosRun& run, SimWorld& world);
