#pragma once
// The soak's command line, as both programs that play it read it:
// voruvoz-sim soak (the job linked natively) and the replacement host's soak
// (voruvoz.dll loaded as the game loads it).
#include <cstdint>
#include <optional>
#include <string>

#include "sim/soak/chaos.h"
#include "sim/world/frame_clock.h"

inline constexpr const char* kSoakUsage =
    "[--seed S] [--fares N] [--fps N] [--faults LIST] [--require-every-fault] [--trace-fare F FILE]";
inline constexpr std::uint32_t kSoakFaresDefault = 1000;

struct SoakOptions {
    std::uint32_t seed = 1;                 // of the world, the faults, the player's hands (and, natively
                                            //    linked, of the job's draws)
    std::uint32_t fares = kSoakFaresDefault;
    std::uint32_t fps = kDefaultFrameRate;  // one of kFrameRates
    std::string faultList = "all";          // as given, for the report
    ChaosSettings faults = everyFault();    // the list parsed
    bool requireEveryFault = false;         // fail when a kind of the list was never injected
    std::optional<std::uint32_t> tracedFare;  // from 1 to fares: record it as a draw trace
    std::string tracePath;
};

// False with `error` filled (one sentence) when the command line is wrong.
bool parseSoakOptions(int argc, char** argv, SoakOptions& options, std::string& error);
