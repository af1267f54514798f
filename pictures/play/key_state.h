#pragma once
// The keys a player holds in the window, as the game's scan codes. A key
// pressed and let go between two frames still counts as held in the next
// frame, so that a quick tap of E, the horn or Backspace is never missed.
#include <cstdint>
#include <vector>

struct KeyState {
    std::vector<std::int32_t> down;    // held now
    std::vector<std::int32_t> tapped;  // pressed since the last frame took the keys
};

void pressKey(KeyState& keys, std::int32_t code);
void releaseKey(KeyState& keys, std::int32_t code);
// Every key let go at once (the window lost the keyboard).
void releaseAll(KeyState& keys);
// The keys for the coming frame, in ascending order: those held and those
// tapped since the last call.
std::vector<std::int32_t> takeFrameKeys(KeyState& keys);
