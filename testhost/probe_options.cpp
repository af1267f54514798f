/*
 * Turns the test host's command line into a ProbeOptions and prints the usage text. The first
 * argument picks the scenario and, with it, a default frame count; the rest are read left to right
 * as switches. Fields are written as they are read, so after a false return the options may be
 * partly filled.
 */
#include "testhost/probe_options.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

bool parseOptions(int argc, char** argv, ProbeOptions& options) {
    if (argc < 2) return false;
    options.scenario = argv[1];
    if (options.scenario != "probe" && options.scenario != "fare") return false;
    options.frames = options.scenario == "probe" ? 300 : 20000;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // As the last argument, --frames has no value, fails this test and ends in the final
        // return false. Otherwise ++i steps over the value, so that it is not read as a switch.
        if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
        } else if (arg == "--second-mod") {
            options.secondMod = true;
        } else if (arg == "--site-not-a-call") {
            options.siteNotACall = true;
        } else if (arg == "--hostile-lookup") {
            options.hostileLookup = true;
        } else if (arg == "--x87-single") {
            options.x87Single = true;
        } else if (arg == "--hostile-mxcsr") {
            options.hostileMxcsr = true;
        } else if (arg == "--handler-raises") {
            options.handlerRaises = true;
        } else if (arg == "--nested-site") {
            options.nestedSite = true;
        } else if (arg == "--copy-before") {
            options.copyBefore = true;
        } else if (arg == "--copy-after") {
            options.copyAfter = true;
        } else if (arg == "--runtime-dll-first") {
            options.runtimeDllFirst = true;
        } else {
            return false;
        }
    }
    // atoi gives 0 for text that starts with no number, so "--frames abc" is refused here along
    // with zero and negative counts.
    return options.frames > 0;
}

void printUsage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s probe|fare [--frames N] [--second-mod] [--site-not-a-call] [--hostile-lookup] "
                 "[--x87-single] [--hostile-mxcsr] [--handler-raises] [--nested-site] [--copy-before] "
                 "[--copy-after] [--runtime-dll-first]\n",
                 program);
}
