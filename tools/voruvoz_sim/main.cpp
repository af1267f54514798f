// voruvoz-sim: the simulated host on the command line.
#include <cstdio>
#include <string_view>

#include <fmt/format.h>

#include "sim/soak/fault_kinds.h"
#include "voruvoz_sim/commands.h"

namespace {
// The caller picks the stream: stdout when help was asked for, so that it can be piped, and stderr
// when the command line is at fault.
void printUsage(std::FILE* out) {
    std::fputs(
        "usage: voruvoz-sim COMMAND [options]\n"
        "\n"
        "commands:\n"
        "  fare [--seed S] [--fps N] [--hitches] [--every-frame]\n"
        "      play one fare of the taxi job on the simulated host, driven by a\n"
        "      plausible player, and tell what happens frame by frame\n"
        "  day [--seed S] [--fps N] [--hitches] [--trace FILE] [--frame-times]\n"
        "      play a scripted day of fares (paid with a tip and with a companion,\n"
        "      lost, abandoned, then quit), print its timeline and totals, and\n"
        "      write the last frame of every screen state to a draw trace;\n"
        "      --frame-times: time the job's frames and print them per state\n"
        "  soak [--seed S] [--fares N] [--fps N] [--faults LIST]\n"
        "       [--require-every-fault] [--trace-fare F FILE]\n"
        "      play N fares (default 1000) on a host that injects faults, check\n"
        "      every frame against the job's promises and report what broke;\n"
        "      LIST is all (default), none, or fault kinds (below) separated by\n"
        "      commas, each with an optional =CHANCE per second of game time in\n"
        "      place of its default (hitches are the kind hitch); --require-\n"
        "      every-fault: fail when a kind of the list was never injected;\n"
        "      --trace-fare: record fare F (from 1 to N) as a\n"
        "      draw trace in FILE, from the passenger taken to the next fare's,\n"
        "      with what the checks found in it (voruvoz-render draws it), and play\n"
        "      on until it is over\n"
        "  play [--seed S] [--chaos] [--trace FILE]\n"
        "      the game played by hand, a frame at a time, for the play window\n"
        "      (voruvoz-play): reads one line per frame from stdin, the keys held\n"
        "      as scan codes separated by spaces (an empty line for none), plays\n"
        "      that frame (1/60 s of game time) and writes it to stdout as a\n"
        "      played frame of a draw trace, after the trace's head and the map;\n"
        "      the player starts at the wheel of a taxi; --chaos: passengers may\n"
        "      die, turn hostile or vanish; --trace: also record every frame and\n"
        "      the timeline to FILE\n"
        "\n"
        "  --fps N: the frames per second of game time the simulated host runs\n"
        "  at, 20, 30, 60 (the default) or 144; the player's keys are held as\n"
        "  long at every rate. --hitches: now and then a single frame lasts\n"
        "  100 to 500 ms, as a game's does while it loads or saves.\n"
        "\n"
        "fault kinds of soak --faults, with their default chance per second:\n",
        out);
    // The kinds come from the table itself, so a row added to kFaultKinds shows up here without a
    // change to the text. The widths are minimums: `hitch` is padded from 5 to 11 characters, and
    // a name longer than 11 is not cut but pushes its chance and help to the right.
    for (const FaultKindRow& row : kFaultKinds) {
        fmt::print(out, "  {:<11} {:<7} {}\n", row.name, row.defaultChance, row.help);
    }
    std::fputs(
        "\n"
        "  --help     this text\n"
        "  --version  the version of voruvoz\n",
        out);
}
}  // namespace

// Returns 0 after help or the version, 2 when the command is missing or unknown, and otherwise
// whatever the command returns.
int main(int argc, char** argv) {
    // Must come before argv[1] is read as a command: without an argument there is no word to
    // compare.
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    const std::string_view command = argv[1];
    // Looked for in the first word only; in `fare --help` the option is handed on to the fare
    // command.
    if (command == "--help" || command == "-h" || command == "help") {
        printUsage(stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("voruvoz-sim %s\n", VORUVOZ_VERSION);
        return 0;
    }
    // Each command gets only its own options, counted from 0. For `voruvoz-sim play --seed 7` argc
    // is 4, so play sees 2 words, `--seed` and `7`. Without options the count is 0 and the command
    // must not read argv.
    if (command == "fare") return runFareCommand(argc - 2, argv + 2);
    if (command == "soak") return runSoakCommand(argc - 2, argv + 2);
    if (command == "day") return runDayCommand(argc - 2, argv + 2);
    if (command == "play") return runPlayCommand(argc - 2, argv + 2);
    // Names are matched exactly, so `Fare` ends up here too. The message goes to stderr because
    // stdout is for a command's output, which for play is a trace that another program reads.
    std::fprintf(stderr, "voruvoz-sim: unknown command '%s'; the commands are fare, day, soak and play (see voruvoz-sim --help)\n",
                 argv[1]);
    return 2;
}
