/*
 * Gives simulated key presses a human length by passing a key through two countdown lists. press
 * puts it in held, countFrame moves it to resting when its time is up, and once that rest runs out
 * it can be pressed again. The lengths come from the one engine in Hands, so the same seed repeats
 * a run only if the calls come in the same order.
 */
#include "sim/play/hands.h"

#include <algorithm>

namespace {

std::uint32_t between(std::mt19937& random, std::uint32_t shortest, std::uint32_t longest) {
    return std::uniform_int_distribution<std::uint32_t>(shortest, longest)(random);
}

bool listed(const std::vector<KeyHold>& holds, std::int32_t key) {
    return std::any_of(holds.begin(), holds.end(), [key](const KeyHold& hold) { return hold.key == key; });
}

// Takes `frameMs` off every hold; returns those whose time is up.
std::vector<KeyHold> countDown(std::vector<KeyHold>& holds, std::uint32_t frameMs) {
    std::vector<KeyHold> over;
    for (KeyHold& hold : holds) {
        // The times are unsigned, so no more than what is left is taken off: 10 ms less a 16 ms
        // frame gives 0 instead of wrapping round.
        hold.leftMs -= std::min(hold.leftMs, frameMs);
        if (hold.leftMs == 0) over.push_back(hold);
    }
    std::erase_if(holds, [](const KeyHold& hold) { return hold.leftMs == 0; });
    return over;
}

}  // namespace

Hands makeHands(std::uint32_t seed) {
    Hands hands;
    hands.random.seed(seed);
    return hands;
}

std::uint32_t drawHoldMs(std::mt19937& random, std::int32_t key) {
    if (key == kHornControl) return between(random, kShortestHornMs, kLongestHornMs);
    if (std::uniform_int_distribution<int>(1, kLongHoldOneIn)(random) == 1) {
        return between(random, kShortestLongHoldMs, kLongestLongHoldMs);
    }
    return between(random, kShortestTapMs, kLongestTapMs);
}

void countFrame(Hands& hands, std::uint32_t frameMs) {
    // The rests are counted first, so a key released below does not lose this frame from its new
    // rest.
    countDown(hands.resting, frameMs);
    for (const KeyHold& released : countDown(hands.held, frameMs)) {
        hands.resting.push_back({released.key, between(hands.random, kShortestRestMs, kLongestRestMs)});
    }
}

bool press(Hands& hands, std::int32_t key) {
    // A refused press returns before anything is drawn and leaves the random sequence as it was.
    if (listed(hands.held, key) || listed(hands.resting, key)) return false;
    hands.held.push_back({key, drawHoldMs(hands.random, key)});
    return true;
}

bool isHeld(const Hands& hands, std::int32_t key) { return listed(hands.held, key); }

void letGoAll(Hands& hands) {
    hands.held.clear();
    hands.resting.clear();
}

void putKeysDown(const Hands& hands, SimWorld& world) {
    for (const KeyHold& hold : hands.held) {
        if (hold.key == kHornControl) {
            // kHornControl is no scan code and must not land in keysDown. The horn is only ever
            // switched on here; clearing it between frames is up to the caller.
            world.hornPressed = true;
        } else {
            world.keysDown.insert(hold.key);
        }
    }
}
