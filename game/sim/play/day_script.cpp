#include "sim/play/day_script.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "sim/play/hands.h"
#include "sim/play/screen_text.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/steering.h"
#include "sim/world/world_helpers.h"

namespace {

constexpr float kStartX = 0.0f;
constexpr float kStartY = 20.0f;
constexpr std::int32_t kTaxiPassengerSeats = 3;
constexpr int kBusyPavements = 240;                // ambient peds around the player
constexpr std::uint32_t kRideBeforeActingMs = 20000;  // a ride runs this long before the day drops or ends it

bool showsRide(const SimWorld& world) { return showsAny(world, screen::kRideHints); }
bool showsPickup(const SimWorld& world) { return showsAny(world, screen::kPickupHints); }

// A waiting passenger's marker: a route blip on a ped.
bool passengerMarked(const SimWorld& world) {
    return std::any_of(world.blips.begin(), world.blips.end(),
                       [](const auto& entry) { return entry.second.route && entry.second.ped != 0; });
}

int shownNumber(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

VehicleHandle drivenVehicle(const SimWorld& world) {
    const auto me = world.peds.find(world.playerPed);
    return me == world.peds.end() ? 0 : me->second.vehicle;
}

// The first living passenger seated in the vehicle, or 0.
PedHandle livingPassenger(const SimWorld& world, VehicleHandle vehicle) {
    const auto it = world.vehicles.find(vehicle);
    if (it == world.vehicles.end()) return 0;
    for (const PedHandle ped : it->second.passengerSeats) {
        const auto found = world.peds.find(ped);
        if (found != world.peds.end() && !found->second.dead) return ped;
    }
    return 0;
}

void noteResult(DayScript& script, const SimWorld& world, const std::string& result) {
    if (result == screen::kPaid) {
        ++script.tally.paidFares;
        script.tally.paidWithTip |= shownNumber(textAfter(world, screen::kTipLabel, screen::kPanelLabelX)) > 0;
        script.tally.paidWithCompanion |= shownNumber(textAfter(world, screen::kPassengersLabel, screen::kPanelLabelX)) >= 2;
    } else if (result == screen::kLost) {
        script.tally.lost = true;
    }
}

// Backspace goes down for as long as the hand holds it, from the coming
// frame on; a hand that still holds it or has just let go waits.
void pressBackspace(DayScript& script, SimWorld& world, std::vector<std::string>& actions, std::string_view why) {
    if (!press(script.pilot.hands, keys::kQuit)) return;
    putKeysDown(script.pilot.hands, world);
    script.acted = true;
    actions.push_back(fmt::format("driver presses Backspace {}", why));
}

}  // namespace

void setUpDay(SimWorld& world) {
    world.ambientPeds = kBusyPavements;
    world.recordCommandCalls = false;
    const Vec3 start{kStartX, kStartY, city::surfaceHeight(kStartX, kStartY)};
    const VehicleHandle taxi = spawnVehicle(world, start, 0.0f, sim_models::kTaxis[0], kTaxiPassengerSeats);
    putPlayerInVehicle(world, taxi);
}

std::vector<std::string> playDay(DayScript& script, SimWorld& world) {
    std::vector<std::string> actions;
    const bool panel = showsText(world, screen::kTitle);
    const bool searching = showsText(world, screen::kSearchHint);
    const std::string result = shownResult(world);
    if (!result.empty() && result != script.result) noteResult(script, world, result);
    script.result = result;
    if (showsRide(world)) {
        script.rideShownMs += world.lastFrameMs;
    } else if (searching || !result.empty()) {
        script.rideShownMs = 0;
    }
    const bool rideUnderWay = script.rideShownMs >= kRideBeforeActingMs;

    // Steps that end with what this frame shows.
    const bool earned = script.tally.paidFares >= script.leastPaidFares && script.tally.paidWithTip &&
                        script.tally.paidWithCompanion;
    if (script.step == DayStep::earning && (earned || script.tally.paidFares >= script.mostPaidFares)) {
        script.step = DayStep::abandoning;
    }
    if (script.step == DayStep::abandoning && script.acted) {
        // The ride went on, or ended otherwise first: drop it, or the next one.
        if (showsRide(world) || !result.empty()) script.acted = false;
        if (searching && result.empty()) {
            script.tally.abandoned = true;
            script.acted = false;
            script.step = DayStep::losing;
        }
    }
    if (script.step == DayStep::losing && script.acted && result == screen::kPaid) script.acted = false;  // arrived first
    if (script.step == DayStep::losing && script.tally.lost) {
        script.acted = false;
        script.step = DayStep::quitting;
    }
    if (script.step == DayStep::quitting && script.acted && !panel) {
        script.tally.quit = true;
        script.step = DayStep::over;
    }

    if (script.step == DayStep::quitting || script.step == DayStep::over) {
        // A press is read by the job's next frame, which still draws the
        // screen it had: press again only once the key is up again.
        world.keysDown.clear();
        world.hornPressed = false;
        countFrame(script.pilot.hands, world.lastFrameMs);
        putKeysDown(script.pilot.hands, world);
        brakeVehicle(world, drivenVehicle(world));
        if (script.step != DayStep::quitting || !panel || !result.empty() || isHeld(script.pilot.hands, keys::kQuit)) {
            return actions;
        }
        // Backspace quits only the search; a passenger waiting at the kerb is given up first.
        if (searching && !passengerMarked(world)) {
            pressBackspace(script, world, actions, "to quit the job");
        } else if (showsPickup(world)) {
            pressBackspace(script, world, actions, "to give up the waiting passenger");
        }
        return actions;
    }

    playAutopilot(script.pilot, world);
    const VehicleHandle taxi = drivenVehicle(world);
    // Riders left from a dropped fare get out while the taxi stands.
    if (searching && livingPassenger(world, taxi) != 0) brakeVehicle(world, taxi);
    if (!rideUnderWay || script.step == DayStep::earning) return actions;
    if (script.step == DayStep::abandoning && !script.acted) {
        pressBackspace(script, world, actions, "to drop the ride");
    } else if (script.step == DayStep::losing && !script.acted) {
        if (const PedHandle victim = livingPassenger(world, taxi); victim != 0) {
            killPed(world, victim);
            script.acted = true;
            actions.push_back(fmt::format("world: ped {} collapses and dies in the taxi", victim));
        }
    }
    return actions;
}
