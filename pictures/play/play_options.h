#pragma once
// voruvoz-play's command line: what a run was asked for, and its help.
#include <cstdint>
#include <cstdio>
#include <string>

struct Options {
    std::uint32_t seed = 1;
    bool chaos = false;
    std::string tracePath;
    double benchSeconds = 0.0;
    std::string game;
};

void printUsage(std::FILE* out);
// Reads the options after the program's name; on a mistake prints one
// sentence to stderr and returns false.
bool parseOptions(int argc, char** argv, Options& options);
