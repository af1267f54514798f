// The bench adds the lookup guard's cost per command from a static count:
// the count must be that of the guard's code as written, so that a changed
// guard cannot leave the bench's whole-frame figures quietly wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench/lookup_guard_cost.h"

namespace {

// The instructions of the guard's assembly block: every line of it but
// blank lines, directives (.text, .globl) and labels.
int instructionsInGuardSource(const std::string& source) {
    const std::string open = "asm(R\"(";
    const std::size_t begin = source.find(open);
    const std::size_t end = source.find(")\");", begin);
    if (begin == std::string::npos || end == std::string::npos) return -1;
    std::istringstream block(source.substr(begin + open.size(), end - begin - open.size()));
    int instructions = 0;
    for (std::string line; std::getline(block, line);) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '.' || line.back() == ':') continue;
        ++instructions;
    }
    return instructions;
}

TEST(LookupGuardCost, IsTheCountOfTheGuardsOwnSequence) {
    std::ifstream file(VORUVOZ_SOURCE_DIR "/host/win/lookup_guard.cpp");
    ASSERT_TRUE(file) << "the guard's source cannot be read";
    std::ostringstream source;
    source << file.rdbuf();
    EXPECT_EQ(instructionsInGuardSource(source.str()), kLookupGuardInstructions);
}

TEST(LookupGuardCost, CountsInstructionsNotLabelsOrDirectives) {
    EXPECT_EQ(instructionsInGuardSource("asm(R\"(\n    .text\n    .globl _f\n_f:\n    pushl %ebp\n\n_g:\n    ret\n)\");"),
              2);
    EXPECT_EQ(instructionsInGuardSource("no assembly here"), -1);
}

}  // namespace
