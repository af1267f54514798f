#include "bench/scenarios.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "host/host_address_table.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"
#include "taxi/job_clock.h"
#include "taxi/keys.h"
#include "taxi/mission_state.h"

namespace {
constexpr std::size_t kFullTaxi = 3;
// Longer than any stretch of play below needs (a fare is a few thousand frames).
constexpr int kMostFrames = 40000;
// Pedestrians on the pavement just ahead of the taxi, close enough to each
// other to come along as companions.
constexpr std::array<std::array<float, 2>, 5> kWalkers = {{{4, 38}, {5, 44}, {3, 41}, {6, 47}, {4, 50}}};

template <class Done>
void playUntil(Play& play, Done done, const char* what) {
    for (int frame = 0; frame < kMostFrames; ++frame) {
        if (done()) return;
        playFrame(play);
    }
    throw std::runtime_error(std::string("the played game never reached ") + what);
}

bool playerInTaxi(Play& play) {
    const SimPed* player = findPed(play.world, play.world.playerPed);
    return player != nullptr && player->vehicle == play.taxi;
}

bool resultShown() {
    return isBefore(readHostTimeMs(), mission.resultUntil, static_cast<std::uint32_t>(mission.settings.resultShowMs));
}

bool allAboard(Play& play) {
    return std::all_of(mission.passengers.begin(), mission.passengers.end(), [&](PedHandle ped) {
        const SimPed* p = findPed(play.world, ped);
        return p != nullptr && p->vehicle == play.taxi;
    });
}

bool fullMeter() {
    const Trip& trip = mission.trip;
    return trip.passengerCount == kFullTaxi && trip.distanceFare > 0.0f && trip.slowTrafficFare > 0.0f &&
           trip.nightSurcharge != 0.0f;
}

void startTheJob(Play& play) {
    playFrameWithKey(play, kStartKey);
    if (!mission.active) throw std::runtime_error("the start key did not start the job");
}

void reachIdle(Play& play) { playFrame(play); }

void reachSearching(Play& play) {
    startTheJob(play);
    playFrame(play);
}

void reachOutOfTaxi(Play& play) {
    startTheJob(play);
    playerLeaveVehicle(play.world);
    playFrame(play);
}

// The player gives up every smaller group with Backspace until three want to
// ride, then waits beside them without sounding the horn.
void reachPickup(Play& play) {
    for (std::size_t i = 0; i < kWalkers.size(); ++i) {
        const auto [x, y] = kWalkers[i];
        spawnPed(play.world, {x, y, city::surfaceHeight(x, y)}, sim_models::kOrdinaryPeds[i]);
    }
    startTheJob(play);
    for (int frame = 0; frame < kMostFrames; ++frame) {
        if (mission.passengers.size() == kFullTaxi && mission.greeted) return;
        if (!mission.passengers.empty() && mission.passengers.size() < kFullTaxi) {
            playFrameWithKey(play, kQuitKey);
        } else {
            playFrame(play);
        }
    }
    throw std::runtime_error("the played game never reached three passengers waiting for the horn");
}

// The horn; the taxi stands until all three are in, then the autopilot
// drives off towards the destination until boarding has closed and every
// line of the meter shows an amount.
void reachRiding(Play& play) {
    reachPickup(play);
    play.world.hornPressed = true;
    playFrame(play);
    playUntil(play, [&] { return mission.riding && allAboard(play); }, "a ride with everyone aboard");
    play.autopilotDrives = true;
    playUntil(play, [] { return mission.boardingClosed && fullMeter(); }, "a ride with the full meter");
}

// The ride goes on to the destination and is paid with a tip.
void reachResult(Play& play) {
    reachRiding(play);
    playUntil(play, [&] { return !play.world.payments.empty(); }, "a paid fare");
    if (mission.trip.review.tip == 0) throw std::runtime_error("the played fare earned no tip to show");
}

bool holdsIdle(Play&) { return !mission.active; }
bool holdsOutOfTaxi(Play& play) { return mission.active && !playerInTaxi(play); }
bool holdsSearching(Play& play) {
    return mission.active && playerInTaxi(play) && !resultShown() && !mission.riding && mission.passengers.empty();
}
bool holdsPickup(Play& play) {
    return mission.active && playerInTaxi(play) && !resultShown() && !mission.riding &&
           mission.passengers.size() == kFullTaxi;
}
bool holdsRiding(Play& play) {
    return mission.active && playerInTaxi(play) && !resultShown() && mission.riding && fullMeter();
}
bool holdsResult(Play& play) { return mission.active && playerInTaxi(play) && resultShown(); }
}  // namespace

const std::array<Scenario, 6> kScenarios = {{
    {"idle", reachIdle, holdsIdle},
    {"out of taxi", reachOutOfTaxi, holdsOutOfTaxi},
    {"searching", reachSearching, holdsSearching},
    {"pickup", reachPickup, holdsPickup},
    {"riding", reachRiding, holdsRiding},
    {"result", reachResult, holdsResult},
}};

const Scenario* findScenario(std::string_view name) {
    const auto it = std::find_if(kScenarios.begin(), kScenarios.end(), [&](const Scenario& s) { return s.name == name; });
    return it == kScenarios.end() ? nullptr : &*it;
}
