// The bench adds the binding's Windows code from static counts: the lookup
// guard's per command, the "before" stub's per callback. Each count must be
// that of the code as written, so that a changed guard or stub cannot leave
// the bench's figures quietly wrong. (The listener pass is compiled code: a
// test of the plug-in build counts it in the object.)
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench/callback_cost.h"
#include "bench/lookup_guard_cost.h"

namespace {

std::string sourceOf(const char* path) {
    std::ifstream file(path);
    std::ostringstream source;
    source << file.rdbuf();
    return source.str();
}

// The instructions of the first assembly block: every line of it but blank
// lines, directives (.text, .globl) and labels.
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

// The instructions from the line that starts with `label` to the first ret
// after it, that line's own instruction included when it has one.
int instructionsFromLabelToRet(const std::string& source, const std::string& label) {
    std::istringstream lines(source);
    bool counting = false;
    int instructions = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        std::string code = line.substr(first);
        if (!counting) {
            if (code.rfind(label + ":", 0) != 0) continue;
            counting = true;
            code = code.substr(label.size() + 1);
            if (code.find_first_not_of(" \t") == std::string::npos) continue;
        }
        if (code[0] == '.' || code.back() == ':') continue;
        ++instructions;
        if (code.find("ret") != std::string::npos && code.find_first_not_of(" \t") == code.find("ret")) break;
    }
    return counting ? instructions : -1;
}

TEST(BindingCost, TheGuardsCountIsItsOwnSequence) {
    const std::string source = sourceOf(VORUVOZ_SOURCE_DIR "/product/host/win/lookup_guard.cpp");
    ASSERT_FALSE(source.empty()) << "the guard's source cannot be read";
    EXPECT_EQ(instructionsInGuardSource(source), kLookupGuardInstructions);
}

TEST(BindingCost, TheBeforeStubsCountIsAnEntryAndTheSharedBody) {
    const std::string source = sourceOf(VORUVOZ_SOURCE_DIR "/product/host/win/call_hook_stubs.cpp");
    ASSERT_FALSE(source.empty()) << "the stubs' source cannot be read";
    // Every "before" entry is a push of its index and a jump to the body.
    constexpr int kEntryInstructions = 2;
    EXPECT_EQ(kEntryInstructions + instructionsFromLabelToRet(source, "hookBefore"), kBeforeStubInstructions);
}

TEST(BindingCost, CountsInstructionsNotLabelsOrDirectives) {
    EXPECT_EQ(instructionsInGuardSource("asm(R\"(\n    .text\n    .globl _f\n_f:\n    pushl %ebp\n\n_g:\n    ret\n)\");"),
              2);
    EXPECT_EQ(instructionsInGuardSource("no assembly here"), -1);
    EXPECT_EQ(instructionsFromLabelToRet("_a: pushl $0\n    jmp b\nb:\n    pushal\n    popal\n    ret\n    nop\n", "b"), 3);
    EXPECT_EQ(instructionsFromLabelToRet("_a: pushl $0\n    ret\n", "_a"), 2);
    EXPECT_EQ(instructionsFromLabelToRet("_a: ret\n", "missing"), -1);
}

}  // namespace
