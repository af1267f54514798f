#pragma once
// The replacement host's verdicts, printed one line each:
//   check <name> pass <times held>
//   check <name> FAIL <times failed>/<times checked>: <first failure>
// and a closing line "checks <count> failed <count>".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CheckTally {
    std::string name;
    std::uint64_t checked = 0;
    std::uint64_t failed = 0;
    std::string firstFailure;
};

struct Checks {
    std::vector<CheckTally> tallies;
};

void expect(Checks& checks, std::string_view name, bool holds, std::string_view failure = {});

// Prints every check and the closing line; returns how many failed.
int reportChecks(const Checks& checks);
