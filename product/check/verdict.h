#pragma once
// Whether the plug-in would run the taxi job in a game executable, by the
// rules it applies itself when it loads (the same code: the version's
// reading and the build it names, the build's call sites and the call-site
// rule), told in lines for a player.
#include <cstdint>
#include <string>
#include <vector>

// What voruvoz-check answers: 0 the plug-in will run the job, 1 it will load
// and stay inert, 2 the file is not a 32-bit Windows executable it can read.
struct Verdict {
    int exitStatus = 2;
    std::vector<std::string> lines;  // the findings, one a line
    std::string sentence;            // the answer in one sentence
};

Verdict checkGameExecutable(std::vector<std::uint8_t> bytes);
