/*
 * Turns the keys held by a person into the world's input for one frame. setUpHandPlay prepares the
 * world and notes the taxi, then holdKeys runs before each frame and compares F with the frame
 * before.
 */
#include "sim/play/hand_play.h"

#include <algorithm>

#include "sim/play/day_script.h"
#include "sim/world/hand_controls.h"
#include "viewer/held_keys.h"

namespace {

bool held(const std::vector<std::int32_t>& keys, std::int32_t key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool heldAny(const std::vector<std::int32_t>& keys, std::int32_t key, std::int32_t other) {
    return held(keys, key) || held(keys, other);
}

}  // namespace

void setUpHandPlay(SimWorld& world, HandPlay& play) {
    setUpDay(world);
    world.playedByHand = true;
    if (const SimPed* me = findPed(world, world.playerPed)) play.taxi = me->vehicle;
}

void holdKeys(HandPlay& play, SimWorld& world, const std::vector<std::int32_t>& keys) {
    // The set is replaced, not added to, so a key let go since the last call drops out.
    world.keysDown = {keys.begin(), keys.end()};
    world.hornPressed = heldAny(keys, scan_code::kH, scan_code::kSpace);
    HandControls& hand = world.hand;
    hand.forward = heldAny(keys, scan_code::kUp, scan_code::kW);
    hand.back = heldAny(keys, scan_code::kDown, scan_code::kS);
    hand.left = heldAny(keys, scan_code::kLeft, scan_code::kA);
    hand.right = heldAny(keys, scan_code::kRight, scan_code::kD);

    const bool door = held(keys, scan_code::kF);
    // Without the look at the frame before, holding F would use the door again in every frame.
    if (door && !play.doorHeld) useVehicleDoor(world);
    play.doorHeld = door;
    // On foot the vehicle is 0 and the last one driven stays noted.
    if (const SimPed* me = findPed(world, world.playerPed); me != nullptr && me->vehicle != 0) play.taxi = me->vehicle;
}
