#include "bench/scenarios.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "sim/play/job_facts.h"
#include "sim/session/job_session.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/world_helpers.h"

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

bool allAboard(Play& play) {
    const PassengerList& passengers = jobRecord().passengers;
    return std::all_of(passengers.begin(), passengers.end(), [&](PedHandle ped) {
        const SimPed* p = findPed(play.world, ped);
        return p != nullptr && p->vehicle == play.taxi;
    });
}

bool fullMeter() {
    const Trip& trip = jobRecord().trip;
    return trip.passengerCount == kFullTaxi && trip.distanceFare > 0.0f && trip.slowTrafficFare > 0.0f &&
           trip.nightSurcharge != 0.0f;
}

void startTheJob(Play& play) {
    playFrameWithKey(play, keys::kStart);
    if (!jobRecord().active) throw std::runtime_error("the start key did not start the job");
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
    const MissionState& job = jobRecord();
    for (int frame = 0; frame < kMostFrames; ++frame) {
        if (job.passengers.size() == kFullTaxi && job.greeted) return;
        if (!job.passengers.empty() && job.passengers.size() < kFullTaxi) {
            playFrameWithKey(play, keys::kQuit);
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
    playUntil(play, [&] { return jobRecord().riding && allAboard(play); }, "a ride with everyone aboard");
    play.autopilotDrives = true;
    playUntil(play, [] { return jobRecord().boardingClosed && fullMeter(); }, "a ride with the full meter");
}

// The ride goes on to the destination and is paid with a tip.
void reachResult(Play& play) {
    reachRiding(play);
    playUntil(play, [&] { return !play.world.payments.empty(); }, "a paid fare");
    if (jobRecord().trip.review.tip == 0) throw std::runtime_error("the played fare earned no tip to show");
}

bool holdsIdle(Play&) { return jobPhase() == JobPhase::idle; }
bool holdsOutOfTaxi(Play&) { return jobPhase() == JobPhase::outOfTaxi; }
bool holdsSearching(Play&) { return jobPhase() == JobPhase::searching; }
bool holdsPickup(Play&) { return jobPhase() == JobPhase::pickup && jobRecord().passengers.size() == kFullTaxi; }
bool holdsRiding(Play&) { return jobPhase() == JobPhase::riding && fullMeter(); }
bool holdsResult(Play&) { return jobPhase() == JobPhase::fareResult; }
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
