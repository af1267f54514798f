// fuzz-executable-reader: voruvoz-check's reading of a game executable, on
// any bytes a player might hand it. It must answer 0, 1 or 2 with one
// sentence, the same answer twice, and never read out of bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "check/verdict.h"

namespace {
[[noreturn]] void broken(const char* promise) {
    std::fprintf(stderr, "fuzz-executable-reader: %s\n", promise);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const Verdict first = checkGameExecutable(bytes);
    if (first.exitStatus < 0 || first.exitStatus > 2) broken("an exit status other than 0, 1 or 2");
    if (first.sentence.empty() || first.sentence.find('\n') != std::string::npos) broken("not one sentence");
    if (first.exitStatus == 2 && !first.lines.empty()) broken("findings for a file it could not read");
    const Verdict second = checkGameExecutable(bytes);
    if (second.exitStatus != first.exitStatus || second.sentence != first.sentence || second.lines != first.lines) {
        broken("another answer the second time");
    }
    return 0;
}
