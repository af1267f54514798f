/*
 * Builds the line of text that explains a stalled run from four independent readings: the texts
 * the job drew, the fare the checks follow, the autopilot's driver with its taxi, and the faults
 * in force. Each helper returns a phrase for its own part, and describeRunState joins them.
 * Nothing is changed in the run or the world, and peds and vehicles are looked up by handle, so
 * one that has vanished is reported in words instead of being read.
 */
#include "sim/soak/run_state.h"

#include <cmath>

#include <fmt/format.h>

#include "sim/play/screen_text.h"

namespace {

// What the job drew in the frame just run, as the player reads it.
std::string jobPhase(const SimWorld& world) {
    if (world.drawnTexts.empty()) return "the job shows nothing (idle)";
    // A result takes precedence over a hint. With neither, the job has still drawn something,
    // which is kept apart from the idle case above.
    std::string shown = shownResult(world);
    if (shown.empty()) shown = shownHint(world);
    if (shown.empty()) return "the job shows its panel without a hint";
    return fmt::format("the job shows \"{}\"", shown);
}

std::string fareFollowed(const ChaosChecks& checks) {
    if (!checks.fareOpen) return "no fare under way";
    return fmt::format("fare {} under way{}", checks.faresBegun, checks.fareOverdue ? ", overdue" : "");
}

std::string theDriversTaxi(const Autopilot& pilot, const SimWorld& world) {
    if (pilot.taxi == 0) return "knows no taxi";
    const auto taxi = world.vehicles.find(pilot.taxi);
    if (taxi == world.vehicles.end()) return fmt::format("its taxi {} is gone", pilot.taxi);
    const SimVehicle& car = taxi->second;
    const Vec3 me = playerPosition(world);
    return fmt::format("its taxi {}{}{} is {:.0f} m away", pilot.taxi, car.wrecked ? " (wrecked)" : "",
                       car.immobilised ? " (immobilised)" : "",
                       std::hypot(car.position.x - me.x, car.position.y - me.y));
}

std::string theDriver(const Autopilot& pilot, const SimWorld& world) {
    const auto me = world.peds.find(world.playerPed);
    if (me == world.peds.end()) return "the driver has no ped";
    const SimPed& ped = me->second;
    // Zero stands for no vehicle on both sides, so without the first test a driver on foot whose
    // pilot knows no taxi could match on 0 == 0.
    if (ped.vehicle != 0 && ped.vehicle == pilot.taxi && ped.seat == kDriverSeat) {
        return fmt::format("the driver drives its taxi {}", pilot.taxi);
    }
    const std::string where =
        ped.vehicle == 0 ? fmt::format("the driver is on foot at ({:.0f}, {:.0f})", ped.position.x, ped.position.y)
                         : fmt::format("the driver sits in seat {} of vehicle {}", ped.seat, ped.vehicle);
    return where + ", " + theDriversTaxi(pilot, world);
}

// The faults in force, the player's own among them.
std::string theFaultsInForce(const Chaos& chaos) {
    const std::string inForce = describeFaultsInForce(chaos);
    // The separator travels with the text, so a run without faults ends without a dangling comma.
    return inForce.empty() ? "" : ", " + inForce;
}

}  // namespace

std::string describeRunState(const ChaosRun& run, const SimWorld& world) {
    return fmt::format("{}, {}; {}{}", jobPhase(world), fareFollowed(run.checks), theDriver(run.pilot, world),
                       theFaultsInForce(run.chaos));
}
