/*
 * Turns the command line into an Options and holds the help text. parseOptions walks the arguments
 * from left to right, taking a value after every option but --chaos, and stops at the first
 * mistake, which fail reports on stderr. Options that aren't given keep the value the caller
 * passed in, and a repeated option overwrites the earlier one. After a false return the Options
 * may be partly filled.
 */
#include "play/play_options.h"

#include <charconv>
#include <string_view>

namespace {

// The error sentence in parseOptions spells this limit out as 3600, so the two have to change
// together.
constexpr double kLongestBenchSeconds = 3600.0;

// A mistake on the command line: one sentence, and false.
bool fail(const std::string& sentence) {
    std::fprintf(stderr, "voruvoz-play: %s (see voruvoz-play --help)\n", sentence.c_str());
    return false;
}

template <class Number>
bool parseNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12x" parses as 12 but stops before the x, so it is refused.
    // An empty text or a number too large for the type comes back as an error, as does a minus
    // sign for an unsigned Number.
    return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

void printUsage(std::FILE* out) {
    // The help is itself the format string, so a percent sign added to it has to be written twice.
    std::fprintf(out,
                 "usage: voruvoz-play [--seed N] [--chaos] [--trace FILE] [--bench SECONDS] [--game PROGRAM]\n"
                 "\n"
                 "Plays the taxi job by hand on the simulated city, in a 1280x720 window: the street\n"
                 "view following your taxi, the job's HUD and the city map. You start at the wheel of\n"
                 "a taxi; 60 frames a second of game time, in real time.\n"
                 "\n"
                 "keys:\n"
                 "  arrows or WASD   accelerate, brake (held at a standstill: reverse), steer; on foot: walk\n"
                 "  E                the game's start key: starts the job in a taxi\n"
                 "  H or Space       the horn: at the pickup, calls the passengers in\n"
                 "  Backspace        the quit key: gives up the waiting, drops a ride, quits the job\n"
                 "  F                leave the taxi, or get back in\n"
                 "  P                pause, and go on\n"
                 "  Esc              close the window\n"
                 "\n"
                 "  --seed N         seed of the simulated world and of the job's draws (default 1)\n"
                 "  --chaos          waiting and riding passengers may die, turn hostile or vanish\n"
                 "  --trace FILE     record every frame played and the timeline as a draw trace\n"
                 "  --bench SECONDS  play that long with keys pressed by the program itself, then print\n"
                 "                   the frames per second sustained and the delay from a key to its frame\n"
                 "  --game PROGRAM   the game's program (default: voruvoz-sim beside this program)\n"
                 "  --help           this text\n");
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--chaos") {
            options.chaos = true;
            continue;
        }
        // Names are checked before a value is asked for, so an unknown last argument is reported
        // as unknown, not as lacking a value.
        if (arg != "--seed" && arg != "--trace" && arg != "--bench" && arg != "--game") {
            return fail("unknown option '" + std::string(arg) + "'");
        }
        if (i + 1 >= argc) return fail(std::string(arg) + " needs a value");
        // The next argument is the value whatever it looks like: "--trace --chaos" records to a
        // file named --chaos. The extra step of i keeps it from being read as an option.
        const std::string_view value = argv[++i];
        if (arg == "--seed" && !parseNumber(value, options.seed)) {
            return fail("--seed takes a whole number from 0 to 4294967295, not '" + std::string(value) + "'");
        }
        // from_chars also accepts "nan" and "inf" for a double. The negated comparison refuses
        // NaN, for which every comparison is false, and the upper limit refuses infinity.
        if (arg == "--bench" && (!parseNumber(value, options.benchSeconds) || !(options.benchSeconds > 0.0) ||
                                 options.benchSeconds > kLongestBenchSeconds)) {
            return fail("--bench takes a number of seconds above 0 and up to 3600, not '" + std::string(value) + "'");
        }
        if (arg == "--trace") options.tracePath = value;
        if (arg == "--game") options.game = value;
    }
    return true;
}
