#include "sim/play/day_options.h"

#include <charconv>
#include <string_view>

bool parseDayOptions(int argc, char** argv, DayOptions& options, std::string& error) {
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--frame-times") {
            options.frameTimes = true;
            continue;
        }
        if (arg != "--seed" && arg != "--trace") {
            error = "unknown option '" + std::string(arg) + "'";
            return false;
        }
        if (i + 1 >= argc) {
            error = std::string(arg) + (arg == "--seed" ? " needs a whole number" : " needs a file name");
            return false;
        }
        const std::string_view value = argv[++i];
        if (arg == "--trace") {
            options.tracePath = value;
            continue;
        }
        const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), options.seed);
        if (failure != std::errc{} || end != value.data() + value.size()) {
            error = "--seed takes a whole number from 0 to 4294967295, not '" + std::string(value) + "'";
            return false;
        }
    }
    return true;
}
