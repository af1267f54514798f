#pragma once
// The job states the bench measures. Each is reached by playing a fresh game
// into it through the job itself: keys, the horn and the autopilot's driving,
// nothing written into the job's record.
#include <array>
#include <string_view>

#include "bench/play.h"

struct Scenario {
    std::string_view name;
    // Plays a fresh game into the state; throws when the state is not reached.
    void (*reach)(Play& play);
    // The job is still in the state after a frame.
    bool (*holds)(Play& play);
};

// Idle, out of the taxi, searching, pickup (three passengers waiting for the
// horn), riding (three passengers, the full meter: night surcharge, distance
// and slow-traffic fares), result (a paid fare with a tip).
extern const std::array<Scenario, 6> kScenarios;

const Scenario* findScenario(std::string_view name);
