/*
 * Turns the command line into a ProbeOptions and prints the matching usage text. Plain switches
 * sit in one table that parsing and usage both read, so a new row serves both; the options that
 * take a value are handled apart and need their own text in the usage line. A word that neither
 * knows fails the parse.
 */
#include "testhost/probe_options.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// The options that only switch something on, in the order of the usage line.
constexpr struct {
    std::string_view name;
    bool ProbeOptions::*flag;
} kSwitches[] = {
    {"--second-mod", &ProbeOptions::secondMod},
    {"--site-not-a-call", &ProbeOptions::siteNotACall},
    {"--hostile-lookup", &ProbeOptions::hostileLookup},
    {"--x87-single", &ProbeOptions::x87Single},
    {"--hostile-mxcsr", &ProbeOptions::hostileMxcsr},
    {"--handler-raises", &ProbeOptions::handlerRaises},
    {"--nested-site", &ProbeOptions::nestedSite},
    {"--copy-before", &ProbeOptions::copyBefore},
    {"--copy-after", &ProbeOptions::copyAfter},
    {"--runtime-dll-first", &ProbeOptions::runtimeDllFirst},
    {"--hitches", &ProbeOptions::hitches},
};
// A fare has this much game time to be paid, unless --frames says otherwise.
constexpr int kFareGameSeconds = 600;

bool switchOn(std::string_view arg, ProbeOptions& options) {
    for (const auto& option : kSwitches) {
        if (arg == option.name) {
            // flag is a pointer to member, so this sets the bool that the matching row names in
            // the caller's struct.
            options.*option.flag = true;
            return true;
        }
    }
    return false;
}

}  // namespace

bool parseOptions(int argc, char** argv, ProbeOptions& options) {
    if (argc < 2) return false;
    options.scenario = argv[1];
    if (options.scenario != "probe" && options.scenario != "fare") return false;
    bool framesGiven = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string error;
        // The bound keeps argv[++i] in range. A trailing --frames without a value falls through to
        // switchOn, which does not know it, and the parse fails.
        if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
            framesGiven = true;
        } else if (arg == "--fps" && i + 1 < argc) {
            if (!parseFrameRate(argv[++i], options.fps, error)) return false;
        } else if (!switchOn(arg, options)) {
            return false;
        }
    }
    // Settled after the loop because the default depends on the frame rate, wherever --fps stood:
    // a fare at 30 frames a second gets 600 * 30 = 18000 frames.
    if (!framesGiven) {
        options.frames = options.scenario == "probe" ? 300 : kFareGameSeconds * static_cast<int>(options.fps);
    }
    // Also turns down --frames with text that is no number, for which atoi gives 0.
    return options.frames > 0;
}

void printUsage(const char* program) {
    std::fprintf(stderr, "usage: %s probe|fare [--frames N] [--fps N]", program);
    for (const auto& option : kSwitches) {
        std::fprintf(stderr, " [%.*s]", static_cast<int>(option.name.size()), option.name.data());
    }
    std::fprintf(stderr, "\n");
}
