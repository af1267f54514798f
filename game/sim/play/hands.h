#pragma once
// A person's hands on the keys. A hand holds a key down for as long as a
// person does, never for exactly one frame: a tap lasts kShortestTapMs to
// kLongestTapMs (5 to 15 frames at 60 fps), the horn kShortestHornMs to
// kLongestHornMs, and now and then (one tap in kLongHoldOneIn) a key stays
// down for seconds. A key let go is pressed again only after a short rest.
// Every length is drawn from the hands' own engine, seeded by the run, so a
// run plays the same every time; it counts game time, not frames, and so
// holds as long at every frame rate.
#include <cstdint>
#include <random>
#include <vector>

#include "sim/world/world.h"

// The horn is a control the game reads through its own command; the hands
// press it like a key.
inline constexpr std::int32_t kHornControl = -1;

inline constexpr std::uint32_t kShortestTapMs = 80;
inline constexpr std::uint32_t kLongestTapMs = 250;
inline constexpr std::uint32_t kShortestHornMs = 200;
inline constexpr std::uint32_t kLongestHornMs = 2000;
inline constexpr int kLongHoldOneIn = 8;
inline constexpr std::uint32_t kShortestLongHoldMs = 1000;
inline constexpr std::uint32_t kLongestLongHoldMs = 4000;
inline constexpr std::uint32_t kShortestRestMs = 100;  // from letting a key go to pressing it again
inline constexpr std::uint32_t kLongestRestMs = 400;

struct KeyHold {
    std::int32_t key = 0;     // a keyboard scan code, or kHornControl
    std::uint32_t leftMs = 0;  // of game time still to go
};

struct Hands {
    std::mt19937 random;
    std::vector<KeyHold> held;     // down in the coming frame
    std::vector<KeyHold> resting;  // let go lately: not pressed again until their rest is over
};

Hands makeHands(std::uint32_t seed);

// How long a hand holds `key` down: a tap, the horn, or now and then seconds.
std::uint32_t drawHoldMs(std::mt19937& random, std::int32_t key);

// Counts a frame played off the keys held and the keys resting: a key whose
// time is up is let go, and rests.
void countFrame(Hands& hands, std::uint32_t frameMs);
// Presses `key` for a length of drawHoldMs, unless it is held or resting.
// True when it went down.
bool press(Hands& hands, std::int32_t key);
bool isHeld(const Hands& hands, std::int32_t key);
// Lets go of every key at once, without a rest.
void letGoAll(Hands& hands);
// The keys held go into the world's input for the coming frame, on top of
// whatever is there.
void putKeysDown(const Hands& hands, SimWorld& world);
