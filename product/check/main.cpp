// voruvoz-check: tells a player whether the plug-in will run the taxi job in
// their game, and if not, why. It reads the game's executable from disk; it
// never runs it and never writes it.
//
//   voruvoz-check <game executable>   the findings and the answer
//   voruvoz-check --version | --help
//
// Exit status: 0 the plug-in will run the job, 1 it will load and stay
// inert, 2 a bad command line or a file that is not a 32-bit Windows
// executable it can read.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "check/verdict.h"

namespace {

// Larger than any game executable: a file beyond it is not one, and
// reading it whole would only cost memory.
constexpr std::size_t kLargestExecutable = std::size_t{1} << 30;

void printUsage(std::FILE* out) {
    std::fputs("usage: voruvoz-check <game executable>\n"
               "  reads the game's executable (never runs or changes it) and tells whether the\n"
               "  voruvoz plug-in will run the taxi job in that game, and if not, why\n"
               "exit status: 0 it will run, 1 it will load and stay inert, 2 not a readable\n"
               "32-bit Windows executable, or a bad command line\n"
               "  --version   the version of voruvoz this checker belongs to\n"
               "  --help      this text\n",
               out);
}

int fail(const std::string& sentence) {
    std::printf("%s\n", sentence.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        printUsage(stderr);
        return 2;
    }
    const std::string_view argument = argv[1];
    if (argument == "--help" || argument == "-h") {
        printUsage(stdout);
        return 0;
    }
    if (argument == "--version") {
        std::printf("voruvoz-check %s\n", VORUVOZ_VERSION);
        return 0;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) return fail("cannot open " + std::string(argument) + ": there is no such file, or it cannot be read");
    std::vector<std::uint8_t> bytes;
    char chunk[1 << 16];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        if (bytes.size() + static_cast<std::size_t>(file.gcount()) > kLargestExecutable) {
            return fail(std::string(argument) + " is larger than any game executable (over 1 GiB)");
        }
        bytes.insert(bytes.end(), chunk, chunk + file.gcount());
    }
    if (file.bad()) return fail("cannot read " + std::string(argument) + ": it is a folder, or a read failed");

    const Verdict verdict = checkGameExecutable(std::move(bytes));
    if (verdict.exitStatus == 2) return fail(verdict.sentence);
    std::printf("voruvoz-check %s: %s\n", VORUVOZ_VERSION, argv[1]);
    for (const std::string& line : verdict.lines) std::printf("%s\n", line.c_str());
    std::printf("%s\n", verdict.sentence.c_str());
    return verdict.exitStatus;
}
