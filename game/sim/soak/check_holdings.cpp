// What the job holds of the world: every ped it kept is let go once it holds
// no passengers, at most one ped group and two map markers exist, and once
// the job has quit none is left; but what the host could not take back.
#include <algorithm>
#include <cstddef>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "sim/play/job_facts.h"
#include "sim/soak/check_steps.h"

namespace chaos_checks {
namespace {

constexpr std::size_t kMostGroups = 1;
constexpr std::size_t kMostMarkers = 2;

template <class Map, class Handle>
void checkCount(ChaosChecks& checks, const Map& objects, std::set<Handle>& stranded, std::size_t most,
                const char* what) {
    std::erase_if(stranded, [&](Handle handle) { return !objects.contains(handle); });
    const std::size_t counted = objects.size() - stranded.size();
    if (counted <= most) return;
    report(checks, fmt::format("{} {} exist, at most {} may", counted, what, most));
    for (const auto& entry : objects) stranded.insert(entry.first);
}

}  // namespace

// Searching, on the result screen or idle, the job holds no passengers: every
// ped it kept is let go, but those the search took in this very frame.
void checkReleased(ChaosChecks& checks, const SimWorld& world) {
    const bool holdsNone = drew(world, screen::kSearchHint) || drew(world, screen::kPaid) || drew(world, screen::kLost) ||
                           checks.asked.idleTick;
    if (!holdsNone) return;
    const std::vector<PedHandle>& fresh = checks.asked.madeKept;
    for (const auto& [handle, ped] : world.peds) {
        if (!ped.keptByScript || handle == world.playerPed) continue;
        if (std::find(fresh.begin(), fresh.end(), handle) != fresh.end()) continue;
        const auto known = checks.keptPeds.find(handle);
        if ((known != checks.keptPeds.end() && known->second) || checks.reportedLeaks.contains(handle)) continue;
        report(checks, fmt::format("ped {} is still kept after the job let its passengers go", handle));
        checks.reportedLeaks.insert(handle);
    }
}

// Once the job has quit it reads the start key again, holding nothing: no
// marker and no group may be left but those the host could not remove.
void checkQuitLeftNothing(ChaosChecks& checks, const SimWorld& world) {
    if (!checks.asked.idleTick || checks.asked.jobStarted) return;
    const auto left = [&](const auto& objects, auto& stranded, const char* what) {
        std::erase_if(stranded, [&](auto handle) { return !objects.contains(handle); });
        const std::size_t count = objects.size() - stranded.size();
        if (count == 0) return;
        report(checks, fmt::format("{} {} left after the job quit", count, what));
        for (const auto& entry : objects) stranded.insert(entry.first);
    };
    left(world.blips, checks.strandedBlips, "map markers");
    left(world.groups, checks.strandedGroups, "ped groups");
}

// At most one ped group and two map markers, but those the host could not
// remove.
void checkCounts(ChaosChecks& checks, const SimWorld& world) {
    checkCount(checks, world.groups, checks.strandedGroups, kMostGroups, "ped groups");
    checkCount(checks, world.blips, checks.strandedBlips, kMostMarkers, "map markers");
}

void trackKeptPeds(ChaosChecks& checks, const SimWorld& world) {
    std::erase_if(checks.keptPeds, [&](const auto& entry) {
        const auto ped = world.peds.find(entry.first);
        return ped == world.peds.end() || !ped->second.keptByScript;
    });
    std::erase_if(checks.reportedLeaks, [&](PedHandle handle) { return !checks.keptPeds.contains(handle); });
    for (const auto& [handle, ped] : world.peds) {
        if (ped.keptByScript && handle != world.playerPed) checks.keptPeds.emplace(handle, false);
    }
}

}  // namespace chaos_checks
