#pragma once
// The game played by hand, a frame at a time, from the keys a person holds
// (viewer/held_keys.h). The keys reach the world as the game passes them on:
// every key held is down for the host's key command, which is all the job
// reads of the keyboard, and H or Space sound the horn; the game itself
// turns the arrows or WASD into driving or walking and a press of F into
// getting out of the vehicle or into the nearest one. Frames last 1/60 s of
// game time, the play window's own rate.
#include <cstdint>
#include <vector>

#include "sim/world/frame_clock.h"
#include "sim/world/world.h"

inline constexpr std::uint32_t kHandFramesPerSecond = 60;

struct HandPlay {
    VehicleHandle taxi = 0;  // the vehicle the player drove last
    bool doorHeld = false;   // F was held in the frame before: a press acts once
    FrameClock clock = makeFrameClock(kHandFramesPerSecond, false, 0);  // its frames: the frames played
};

// The world as the game starts: the player at the wheel of a taxi on a
// street with busy pavements, played by hand.
void setUpHandPlay(SimWorld& world, HandPlay& play);

// Sets the world's input for the coming frame from the keys held, and gets
// the player out or in at a press of F.
void holdKeys(HandPlay& play, SimWorld& world, const std::vector<std::int32_t>& keys);
