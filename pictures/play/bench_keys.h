#pragma once
// The play window's bench presses keys itself: a round of presses (start the
// job, drive off, steer, brake, the horn) over and over, pushed into the
// window's event queue from SDL's timer thread as a keyboard would, each
// round starting at an odd moment, so that the presses fall anywhere within
// a frame.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct BenchKeys {
    SDL_TimerID timer = 0;
    std::vector<std::pair<std::uint32_t, SDL_Event>> events;  // (due ms after the start, event), in time order
    std::size_t next = 0;                                     // the next to push
    std::uint64_t startMs = 0;
};

// Starts pushing the presses of `seconds` of rounds. `bench` must stay
// where it is until stopBenchKeys.
void startBenchKeys(BenchKeys& bench, double seconds);
void stopBenchKeys(BenchKeys& bench);
