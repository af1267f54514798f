#pragma once
// Deterministic instruction counts, taken by callgrind. The bench runs
// itself under callgrind for a counting pass; collection is on only inside
// the job's onFrame (and inside the invoker loops, which switch it on
// themselves) and off inside the simulated host's functions, so a count is
// the plug-in's own instructions. Each measured stretch ends in a dump named
// after it; the driver reads the dumps' totals back, and how many texts the
// stretch formatted: its calls from the plug-in's own code into {fmt}.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// ---- inside the counting pass ----

// Starts instrumenting with every count at zero.
void beginInstructionCount();
// Ends the stretch in a dump named `name` and stops instrumenting.
void endInstructionCount(const std::string& name);
// Switches collection on or off, outside the functions callgrind toggles by
// name (kCollectedFunction and the host's functions).
void toggleInstructionCollection();

// ---- in the driver ----

struct StretchCount {
    std::uint64_t instructions = 0;
    std::uint64_t formats = 0;  // texts formatted
    bool operator==(const StretchCount&) const = default;
};

// Runs this program (at `self`) under callgrind with `passArguments` and
// returns the count of every dump by name. Throws when valgrind cannot be
// run or the pass fails.
std::map<std::string, StretchCount> countInstructions(const std::string& self,
                                                      const std::vector<std::string>& passArguments);
