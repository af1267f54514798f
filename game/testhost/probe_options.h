#pragma once
// The command line of the replacement host's probe and fare runs: the
// scenario, how many frames at what frame rate, and the options that make the
// host harder on the plug-in (main.cpp says what each does).
#include <cstdint>
#include <string>

#include "sim/world/frame_clock.h"

struct ProbeOptions {
    std::string scenario;
    int frames = 0;
    std::uint32_t fps = kDefaultFrameRate;
    bool hitches = false;
    bool secondMod = false;
    bool siteNotACall = false;
    bool hostileLookup = false;
    bool x87Single = false;
    bool hostileMxcsr = false;
    bool handlerRaises = false;
    bool nestedSite = false;
    bool copyBefore = false;
    bool copyAfter = false;
    bool runtimeDllFirst = false;

    // A second copy of the plug-in loads, before or after it.
    bool twoCopies() const { return copyBefore || copyAfter; }
};

// False on a command line these runs do not take.
bool parseOptions(int argc, char** argv, ProbeOptions& options);

// The usage line, on stderr.
void printUsage(const char* program);
