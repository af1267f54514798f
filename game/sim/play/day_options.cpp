/*
 * Reads the command line word by word into the options, stopping at the first word it cannot take;
 * options read before that keep their new values.
 */
#include "sim/play/day_options.h"

#include <charconv>
#include <string_view>

bool parseWholeNumber(std::string_view name, std::string_view text, std::uint32_t& number, std::string& error) {
    // The end check refuses trailing characters: "12x" parses as 12 but stops at the x. An empty
    // text, a minus sign or a number too large for 32 bits fails in from_chars itself.
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (failure == std::errc{} && end == text.data() + text.size()) return true;
    error = std::string(name) + " takes a whole number from 0 to 4294967295, not '" + std::string(text) + "'";
    return false;
}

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
        // Takes the next word whatever it looks like, so "--seed --fps" fails on "--fps" as a
        // number.
        const std::string_view value = argv[++i];
        if (arg == "--trace") {
            options.tracePath = value;
            continue;
        }
        if (arg == "--fps") {
            if (!parseFrameRate(value, options.fps, error)) return false;
            continue;
        }
        if (!parseWholeNumber(arg, value, options.seed, error)) return false;
    }
    return true;
}
