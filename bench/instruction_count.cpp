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

// The name and total of one dump; an empty name for the dump at exit.
std::pair<std::string, std::uint64_t> readDump(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string name;
    std::uint64_t total = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(kDumpTrigger)) name = line.substr(kDumpTrigger.size());
        if (line.starts_with(kDumpTotals)) total = std::stoull(line.substr(kDumpTotals.size()));
    }
    return {name, total};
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

std::map<std::string, std::uint64_t> countInstructions(const std::string& self,
                                                       const std::vector<std::string>& passArguments) {
    const DumpFolder dumps;
    runToCompletion(valgrindCommand(dumps.path, self, passArguments));
    std::map<std::string, std::uint64_t> totals;
    for (const auto& entry : std::filesystem::directory_iterator(dumps.path)) {
        const auto [name, total] = readDump(entry.path());
        if (!name.empty()) totals[name] = total;
    }
    return totals;
}
