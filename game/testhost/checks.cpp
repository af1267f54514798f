/*
 * Keeps one tally per check name, in order of first use, and prints them on request.
 */
#include "testhost/checks.h"

#include <algorithm>
#include <cstdio>

void expect(Checks& checks, std::string_view name, bool holds, std::string_view failure) {
    auto it = std::find_if(checks.tallies.begin(), checks.tallies.end(),
                           [name](const CheckTally& t) { return t.name == name; });
    if (it == checks.tallies.end()) {
        checks.tallies.push_back(CheckTally{std::string(name), 0, 0, {}});
        // Taken afresh because push_back may move the tallies and invalidate the old iterator.
        it = checks.tallies.end() - 1;
    }
    ++it->checked;
    if (holds) return;
    // The old count is compared, so the first failure's text is kept and later ones just add to
    // the count.
    if (it->failed++ == 0) it->firstFailure = failure;
}

int reportChecks(const Checks& checks) {
    int failed = 0;
    for (const CheckTally& t : checks.tallies) {
        if (t.failed == 0) {
            std::printf("check %s pass %llu\n", t.name.c_str(), static_cast<unsigned long long>(t.checked));
        } else {
            // Counts checks, not calls: one that failed 3 times out of 10 adds 1.
            ++failed;
            std::printf("check %s FAIL %llu/%llu: %s\n", t.name.c_str(), static_cast<unsigned long long>(t.failed),
                        static_cast<unsigned long long>(t.checked), t.firstFailure.c_str());
        }
    }
    std::printf("checks %zu failed %d\n", checks.tallies.size(), failed);
    return failed;
}
