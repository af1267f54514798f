#include "bench/instruction_count.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "bench/bench_host.h"

extern char** environ;

namespace {
// Collection follows this function in and out.
constexpr std::string_view kCollectedFunction = "onFrame()";
constexpr std::string_view kDumpName = "callgrind.out";
constexpr std::string_view kDumpTrigger = "desc: Trigger: Client Request: ";
constexpr std::string_view kDumpTotals = "totals: ";
// A dump names the function whose costs follow (fn=) and the one a call
// goes to (cfn=), then the call's count (calls=). A name is given once with
// its number, "(12) name", and by the number alone, "(12)", after that.
constexpr std::string_view kFunction = "fn=";
constexpr std::string_view kCalledFunction = "cfn=";
constexpr std::string_view kCalls = "calls=";
// {fmt}'s functions, and those of ours that take its types, say so.
constexpr std::string_view kFormattingLibrary = "fmt::";

// Under qemu-user (on kernels that run no 32-bit programs themselves), a
// signal handler that returns loses the x87 control word when the emulated
// CPU has FXSR: the signal frame is saved with fsave, which resets the FPU,
// and restored from its fxsave copy of the reset state. Valgrind handles the
// growth of the client's stack with such a handler inside its generated
// code, finds the control word changed on the way out and stops. Without
// FXSR qemu saves and restores the FPU with fsave and frstor alone, which
// keeps it. The build does its float and double arithmetic in SSE2, so the
// emulated CPU keeps SSE and SSE2 (and valgrind with it). A native kernel
// ignores the variable.
constexpr const char* kQemuCpuVariable = "QEMU_CPU";
constexpr const char* kQemuCpuWithoutFxsr = "pentium2,-fxsr,+sse,+sse2";

std::vector<std::string> valgrindCommand(const std::filesystem::path& dumps, const std::string& self,
                                         const std::vector<std::string>& passArguments) {
    std::vector<std::string> command = {"valgrind", "-q", "--tool=callgrind", "--instr-atstart=no",
                                        "--collect-atstart=no",
                                        "--callgrind-out-file=" + (dumps / kDumpName).string(),
                                        "--toggle-collect=" + std::string(kCollectedFunction)};
    for (const std::string_view host : kHostFunctions) command.push_back("--toggle-collect=" + std::string(host));
    command.push_back(self);
    command.insert(command.end(), passArguments.begin(), passArguments.end());
    return command;
}

void runToCompletion(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::setenv(kQemuCpuVariable, kQemuCpuWithoutFxsr, 1);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot run valgrind (is it installed? bash tools/setup.sh installs it)");
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the counting pass under callgrind failed");
    }
}

// The function a fn= or cfn= line names, learning its number when given.
std::string_view functionNamed(std::string_view field, std::map<std::string, std::string>& names) {
    const std::size_t close = field.find(')');
    if (!field.starts_with('(') || close == std::string_view::npos) return field;  // not compressed
    const std::string number(field.substr(0, close + 1));
    if (close + 1 < field.size()) names[number] = field.substr(close + 2);
    return names[number];
}

bool inFormattingLibrary(std::string_view function) {
    return function.find(kFormattingLibrary) != std::string_view::npos;
}

// The name and count of one dump; an empty name for the dump at exit. A
// text is formatted by a call into {fmt} from outside it.
std::pair<std::string, StretchCount> readDump(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string name;
    StretchCount count;
    std::map<std::string, std::string> names;
    std::string caller;
    std::string called;
    for (std::string line; std::getline(in, line);) {
        const std::string_view text = line;
        if (text.starts_with(kDumpTrigger)) name = text.substr(kDumpTrigger.size());
        if (text.starts_with(kDumpTotals)) count.instructions = std::stoull(line.substr(kDumpTotals.size()));
        if (text.starts_with(kFunction)) caller = functionNamed(text.substr(kFunction.size()), names);
        if (text.starts_with(kCalledFunction)) called = functionNamed(text.substr(kCalledFunction.size()), names);
        if (text.starts_with(kCalls) && inFormattingLibrary(called) && !inFormattingLibrary(caller)) {
            count.formats += std::stoull(line.substr(kCalls.size()));
        }
    }
    return {name, count};
}

// A folder of its own for one pass's dumps, removed with it.
struct DumpFolder {
    std::filesystem::path path;
    DumpFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "voruvoz-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder for the dumps");
        path = pattern;
    }
    ~DumpFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
}  // namespace

void beginInstructionCount() {
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
}

void endInstructionCount(const std::string& name) {
    CALLGRIND_DUMP_STATS_AT(name.c_str());
    CALLGRIND_STOP_INSTRUMENTATION;
}

void toggleInstructionCollection() { CALLGRIND_TOGGLE_COLLECT; }

std::map<std::string, StretchCount> countInstructions(const std::string& self,
                                                      const std::vector<std::string>& passArguments) {
    const DumpFolder dumps;
    runToCompletion(valgrindCommand(dumps.path, self, passArguments));
    std::map<std::string, StretchCount> counts;
    for (const auto& entry : std::filesystem::directory_iterator(dumps.path)) {
        const auto [name, count] = readDump(entry.path());
        if (!name.empty()) counts[name] = count;
    }
    return counts;
}
