/*
 * Reads the arguments from left to right into the options, starting at index 0, so the caller must
 * pass only what follows the program and command names. Values are stored as they are read: a
 * repeated option overrides the earlier one, and a failure can leave the options before it already
 * applied.
 */
#include "sim/soak/soak_options.h"

#include <string_view>

#include <fmt/format.h>

#include "sim/play/day_options.h"

bool parseSoakOptions(int argc, char** argv, SoakOptions& options, std::string& error) {
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--require-every-fault") {
            options.requireEveryFault = true;
            continue;
        }
        if (arg != "--seed" && arg != "--fares" && arg != "--fps" && arg != "--faults" && arg != "--trace-fare") {
            error = fmt::format("unknown option '{}'", arg);
            return false;
        }
        if (i + 1 >= argc) {
            error = fmt::format("{} needs a value", arg);
            return false;
        }
        const std::string_view value = argv[++i];
        if (arg == "--seed" && !parseWholeNumber(arg, value, options.seed, error)) return false;
        if (arg == "--fares" && !parseWholeNumber(arg, value, options.fares, error)) return false;
        if (arg == "--fps" && !parseFrameRate(value, options.fps, error)) return false;
        // The parsed settings drive the run, while the text as given is kept beside them for the
        // report; both are set only after parsing succeeds.
        if (arg == "--faults") {
            std::optional<ChaosSettings> faults = parseFaults(value, error);
            if (!faults) {
                error = "--faults: " + error;
                return false;
            }
            options.faults = *faults;
            options.faultList = value;
        }
        if (arg == "--trace-fare") {
            std::uint32_t fare = 0;
            if (!parseWholeNumber(arg, value, fare, error)) return false;
            if (i + 1 >= argc) {
                error = "--trace-fare needs a file after the fare";
                return false;
            }
            options.tracedFare = fare;
            options.tracePath = argv[++i];
        }
    }
    // Checked after the loop because --fares may follow --trace-fare. With the default of 1000
    // fares, tracing fare 1500 is refused, but adding --fares 2000 on either side makes it valid.
    if (options.tracedFare && (*options.tracedFare == 0 || *options.tracedFare > options.fares)) {
        error = fmt::format("--trace-fare takes a fare from 1 to the {} played, not {}", options.fares,
                            *options.tracedFare);
        return false;
    }
    return true;
}
