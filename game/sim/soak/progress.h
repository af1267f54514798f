#pragma once
// Progress of a long run on stderr, the way command-line users expect it: on
// a terminal one live line, rewritten in place a few times a second and
// cleared at the end; in a log (CI) a line every few per cent.
#include <chrono>
#include <cstdint>
#include <string_view>

struct Progress {
    std::string_view what;  // "fares"
    std::uint64_t total = 0;
    bool live = false;      // stderr is a terminal
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point lastShown;
    std::uint64_t nextLoggedPercent = 0;
};

Progress startProgress(std::string_view what, std::uint64_t total);
// `done` of the total so far; `detail` is added to the line ("2 violations").
void showProgress(Progress& progress, std::uint64_t done, std::string_view detail);
// Clears the live line, so that what follows starts on a clean line.
void endProgress(const Progress& progress);
