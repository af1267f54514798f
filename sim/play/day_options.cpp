/*
 * Reads the command line options into DayOptions, stopping at the first bad one with a message in
 * error. argv must hold only the options, without the program name, since reading starts at index
 * 0. Options read before a failure stay set.
 */
#include "sim/play/day_options.h"

#include <charconv>
#include <string_view>

bool parseDayOptions(int argc, char** argv, DayOptions& options, std::string& error) {
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--frame-times" || arg == "--hitches") {
            (arg == "--hitches" ? options.hitches : options.frameTimes) = true;
            continue;
        }
        if (arg != "--seed" && arg != "--trace" && arg != "--fps") {
            error = "unknown option '" + std::string(arg) + "'";
            return false;
        }
        if (i + 1 >= argc) {
            error = std::string(arg) + (arg == "--trace" ? " needs a file name" : " needs a whole number");
            return false;
        }
        // The next argument is taken as the value whatever it looks like, so "--trace --fps" names
        // a file "--fps".
        const std::string_view value = argv[++i];
        if (arg == "--trace") {
            options.tracePath = value;
            continue;
        }
        if (arg == "--fps") {
            if (!parseFrameRate(value, options.fps, error)) return false;
            continue;
        }
        const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), options.seed);
        // Checking the end rejects "12x", where from_chars succeeds but stops at the x.
        if (failure != std::errc{} || end != value.data() + value.size()) {
            error = "--seed takes a whole number from 0 to 4294967295, not '" + std::string(value) + "'";
            return false;
        }
    }
    return true;
}
