// The fares as the world sees them: one begins when the search takes a lead
// and ends paid, lost or abandoned; one that drags on is marked overdue; and
// each fare ended passed or failed.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "sim/play/job_facts.h"
#include "sim/soak/check_steps.h"

namespace chaos_checks {
namespace {

constexpr std::uint64_t kLongestFareMs = 30 * 60 * 1000;

void endFare(ChaosChecks& checks, FareEnd end) {
    if (!checks.fareOpen) return;
    checks.fareOpen = false;
    checks.fareOverdue = false;
    ++checks.faresEnded[static_cast<std::size_t>(end)];
    if (end != FareEnd::paid) checks.ride.reset();
}

}  // namespace

void bookFares(ChaosChecks& checks, const SimWorld& world) {
    const AskedThisFrame& asked = checks.asked;
    if (asked.payment) endFare(checks, FareEnd::paid);
    if (drew(world, screen::kLost)) endFare(checks, FareEnd::lost);
    if (drew(world, screen::kSearchHint) || asked.idleTick || asked.leadTaken) endFare(checks, FareEnd::abandoned);
    if (asked.leadTaken) {
        ++checks.faresBegun;
        checks.fareOpen = true;
        checks.fareBegunMs = checks.gameMs;
        checks.fareOverdue = false;
    }
    if (checks.fareOpen && !checks.fareOverdue && checks.gameMs - checks.fareBegunMs > kLongestFareMs) {
        checks.fareOverdue = true;
        ++checks.faresOverdue;
    }
}

}  // namespace chaos_checks

std::uint32_t faresEnded(const ChaosChecks& checks) {
    std::uint32_t ended = 0;
    for (const std::uint32_t n : checks.faresEnded) ended += n;
    return ended;
}

FareVerdicts fareVerdicts(const ChaosChecks& checks) {
    // Fares are numbered from 1 as their leads are taken; all but an open
    // one have ended.
    const std::uint32_t closed = checks.fareOpen ? checks.faresBegun - 1 : checks.faresBegun;
    const auto isClosed = [closed](std::uint32_t fare) { return fare >= 1 && fare <= closed; };
    FareVerdicts verdicts;
    verdicts.failed =
        static_cast<std::uint32_t>(std::count_if(checks.failedFares.begin(), checks.failedFares.end(), isClosed));
    verdicts.passed = faresEnded(checks) - verdicts.failed;
    verdicts.violationsOutside = static_cast<std::size_t>(std::count_if(
        checks.violations.begin(), checks.violations.end(), [&](const Violation& v) { return !isClosed(v.fare); }));
    return verdicts;
}

