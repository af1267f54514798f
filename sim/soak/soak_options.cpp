/*
 * Reads the soak's command line into SoakOptions, stopping at the first bad argument with a
 * message in `error`. Each value is stored as soon as it is read, so after a failure `options`
 * keeps what was accepted before it. When an option is repeated, the last one wins.
 */
#include "sim/soak/soak_options.h"

#include <charconv>
#include <string_view>

#include <fmt/format.h>

namespace {

bool wholeNumber(std::string_view name, std::string_view text, std::uint32_t& number, std::string& error) {
    // from_chars skips no spaces and takes no plus sign. For "12x" it stops at the x, so the end
    // check refuses the text, though `number` already holds 12.
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (failure == std::errc{} && end == text.data() + text.size()) return true;
    error = fmt::format("{} takes a whole number from 0 to 4294967295, not '{}'", name, text);
    return false;
}

}  // namespace

bool parseSoakOptions(int argc, char** argv, SoakOptions& options, std::string& error) {
    // Starts at index 0, so the caller passes the arguments without the program name, which would
    // be refused as an unknown option.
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
        if (arg == "--seed" && !wholeNumber(arg, value, options.seed, error)) return false;
        if (arg == "--fares" && !wholeNumber(arg, value, options.fares, error)) return false;
        if (arg == "--fps" && !parseFrameRate(value, options.fps, error)) return false;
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
            if (!wholeNumber(arg, value, fare, error)) return false;
            if (i + 1 >= argc) {
                error = "--trace-fare needs a file after the fare";
                return false;
            }
            options.tracedFare = fare;
            options.tracePath = argv[++i];
        }
    }
    // Checked only after the loop because --fares may follow --trace-fare: with "--trace-fare 5
    // out --fares 3", fare 5 is refused here.
    if (options.tracedFare && (*options.tracedFare == 0 || *options.tracedFare > options.fares)) {
        error = fmt::format("--trace-fare takes a fare from 1 to the {} played, not {}", options.fares,
                            *options.tracedFare);
        return false;
    }
    return true;
}
