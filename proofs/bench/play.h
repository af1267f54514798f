#pragma once
// A fresh game on the bench's host: the player sits in a three-seat taxi on a
// street of an empty city, late in the evening, and the job has its defaults
// and fixed random seeds. Frames are played the way the host runs them: the
// world steps, then the job's onFrame runs, then whoever plays reacts.
#include <cstdint>

#include "sim/play/autopilot.h"
#include "sim/world/world.h"

struct Play {
    SimWorld world;
    VehicleHandle taxi = 0;
    Autopilot pilot;
    bool autopilotDrives = false;  // the autopilot plays after every frame

    Play();
    ~Play();
    Play(const Play&) = delete;
    Play& operator=(const Play&) = delete;
};

// The world steps one frame; input set for it stays down for this frame only.
void stepWorld(Play& play);
// After the job's frame: the autopilot reacts when it drives, and the keys
// and the horn are let go.
void afterFrame(Play& play);
// stepWorld, onFrame, afterFrame.
void playFrame(Play& play);
// One frame with a key held down.
void playFrameWithKey(Play& play, std::int32_t scanCode);
