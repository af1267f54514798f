#include "play/bench_keys.h"

#include <algorithm>
#include <random>
#include <utility>

namespace {

// One press in a round of the bench: the key goes down `atMs` into the round
// and comes up from `shortestMs` to `longestMs` later, as a hand holds it:
// the start key a tap, the horn 0.2 to 2 s, the driving keys their stretch.
struct BenchPress {
    SDL_Scancode key;
    std::uint32_t atMs;
    std::uint32_t shortestMs;
    std::uint32_t longestMs;
};
constexpr BenchPress kBenchRound[] = {
    {SDL_SCANCODE_E, 0, 80, 250},         {SDL_SCANCODE_UP, 200, 1800, 1800},  {SDL_SCANCODE_LEFT, 900, 300, 300},
    {SDL_SCANCODE_RIGHT, 1500, 300, 300}, {SDL_SCANCODE_DOWN, 2100, 900, 900}, {SDL_SCANCODE_H, 3300, 200, 2000},
};
constexpr std::uint32_t kBenchRoundMs = 3600;

std::vector<std::pair<std::uint32_t, SDL_Event>> benchEvents(double seconds) {
    std::vector<std::pair<std::uint32_t, SDL_Event>> events;
    std::mt19937 random(17);
    std::uniform_int_distribution<std::uint32_t> jitter(0, 16);
    for (std::uint32_t round = 0; round * kBenchRoundMs < seconds * 1000.0; ++round) {
        const std::uint32_t start = round * kBenchRoundMs + 500 + jitter(random);
        for (const BenchPress& press : kBenchRound) {
            const std::uint32_t heldMs =
                std::uniform_int_distribution<std::uint32_t>(press.shortestMs, press.longestMs)(random);
            for (const bool down : {true, false}) {
                SDL_Event event{};
                event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
                event.key.keysym.scancode = press.key;
                events.emplace_back(start + press.atMs + (down ? 0 : heldMs), event);
            }
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return events;
}

// Runs on SDL's timer thread: pushes the events that are due, then sleeps
// until the next one.
std::uint32_t pushBenchKeys(std::uint32_t, void* data) {
    BenchKeys& bench = *static_cast<BenchKeys*>(data);
    const std::uint64_t elapsed = SDL_GetTicks64() - bench.startMs;
    while (bench.next < bench.events.size() && bench.events[bench.next].first <= elapsed) {
        SDL_PushEvent(&bench.events[bench.next].second);
        ++bench.next;
    }
    if (bench.next == bench.events.size()) return 0;
    return std::max<std::uint32_t>(1, bench.events[bench.next].first - static_cast<std::uint32_t>(elapsed));
}

}  // namespace

void startBenchKeys(BenchKeys& bench, double seconds) {
    bench.events = benchEvents(seconds);
    bench.next = 0;
    bench.startMs = SDL_GetTicks64();
    bench.timer = SDL_AddTimer(1, pushBenchKeys, &bench);
}

void stopBenchKeys(BenchKeys& bench) {
    if (bench.timer != 0) SDL_RemoveTimer(bench.timer);
    bench.timer = 0;
}
