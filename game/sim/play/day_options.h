#pragma once
// The command line of the scripted day, the same for `voruvoz-sim day` and
// the replacement host's `day`:
//   [--seed S] [--fps N] [--hitches] [--trace FILE] [--frame-times]
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/world/frame_clock.h"

inline constexpr const char* kDayUsage = "[--seed S] [--fps N] [--hitches] [--trace FILE] [--frame-times]";

struct DayOptions {
    std::uint32_t seed = 1;                 // of the simulated world, the player's hands, the hitches (and,
                                            //    natively linked, of the job's draws)
    std::uint32_t fps = kDefaultFrameRate;  // one of kFrameRates
    bool hitches = false;                   // now and then a frame lasts far longer (frame_clock.h)
    std::string tracePath;                  // where the state pictures' draw trace goes; empty for none
    bool frameTimes = false;                // time the job's frames per screen state
};

// Reads the options after the command word. On a word it cannot take it
// returns false with `error` set to one sentence saying what is wrong.
// The whole number `text` given to option `name`; false with `error` filled
// when it is not one from 0 to 4294967295. The soak's options read theirs
// the same way.
bool parseWholeNumber(std::string_view name, std::string_view text, std::uint32_t& number, std::string& error);

bool parseDayOptions(int argc, char** argv, DayOptions& options, std::string& error);
