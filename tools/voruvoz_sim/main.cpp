// voruvoz-sim: the simulated host on the command line.
#include <cstdio>
#include <string_view>

#include "tools/voruvoz_sim/commands.h"

namespace {
void printUsage(std::FILE* out) {
    std::fputs(
        "usage: voruvoz-sim COMMAND [options]\n"
        "\n"
        "commands:\n"
        "  fare [--seed S] [--every-frame]\n"
        "      play one fare of the taxi job on the simulated host, driven by a\n"
        "      plausible player, and tell what happens frame by frame\n"
        "\n"
        "  --help   this text\n",
        out);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    const std::string_view command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        printUsage(stdout);
        return 0;
    }
    if (command == "fare") return runFareCommand(argc - 2, argv + 2);
    std::fprintf(stderr, "voruvoz-sim: unknown command '%s'\n\n", argv[1]);
    printUsage(stderr);
    return 2;
}
