/*
 * Turns what the job drew in the last frame into steering and held keys for the next one. The
 * drawn lines choose the action, a route blip gives the place to drive to, and the taxi's own
 * position sets the speed. The pilot carries its taxi, cruise state and hands from frame to frame.
 * With nowhere to go, the taxi brakes.
 */
#include "sim/play/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "sim/play/job_facts.h"
#include "sim/world/city_map.h"
#include "sim/world/models.h"
#include "sim/world/steering.h"
#include "sim/world/world_helpers.h"

namespace {

constexpr float kStandstill = 0.05f;    // m/s
constexpr float kCruiseLegMetres = 600.0f;
constexpr float kCruiseReached = 15.0f;
constexpr float kCityMargin = 200.0f;   // cruise targets keep this far inside the outermost streets
constexpr float kAvenueSpeed = 16.0f;
constexpr float kStreetSpeed = 12.0f;
constexpr float kSlowStretchSpeed = 7.0f;

// Steps in x and y, indexed by cruiseLeg; neighbours in the list are a quarter turn apart.
constexpr std::array<std::array<float, 2>, 4> kCruiseDirections = {{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};

bool shows(const SimWorld& world, std::string_view line) {
    return std::any_of(world.drawnTexts.begin(), world.drawnTexts.end(),
                       [line](const DrawnText& text) { return text.text == line; });
}

// The route blip on a ped (the waiting passenger) or at coordinates (the
// destination).
std::optional<Vec3> routeBlip(const SimWorld& world, bool onPed) {
    // The first route blip of the wanted kind wins; blip.ped is 0 for one set at coordinates.
    for (const auto& [handle, blip] : world.blips) {
        if (blip.route && (blip.ped != 0) == onPed) return blipPosition(world, blip);
    }
    return std::nullopt;
}

bool isTaxi(const SimVehicle& vehicle) {
    return std::find(sim_models::kTaxis.begin(), sim_models::kTaxis.end(), vehicle.model) != sim_models::kTaxis.end();
}

// Every fourth street is a fast avenue; one block in five is a slow stretch.
float citySpeed(const Vec3& at) {
    // floor keeps the blocks on either side of zero apart: -0.5 gives -1, where a plain cast gives
    // 0. A block is slow when column and row differ by a multiple of five: (1, 1) gives 10 and is
    // slow, (1, 0) gives 7 and is not.
    const auto column = static_cast<long>(std::floor(at.x / city::kBlockSize));
    const auto row = static_cast<long>(std::floor(at.y / city::kBlockSize));
    if ((column * 7 + row * 3) % 5 == 0) return kSlowStretchSpeed;
    // Rounding finds the nearest street line, so a taxi slightly short of it still counts. Slow
    // blocks have already returned and win over avenues.
    const bool onAvenue = (city::onNorthSouthStreet(at, 0.5f) && std::lround(at.x / city::kBlockSize) % 4 == 0) ||
                          (city::onEastWestStreet(at, 0.5f) && std::lround(at.y / city::kBlockSize) % 4 == 0);
    return onAvenue ? kAvenueSpeed : kStreetSpeed;
}

void driveTo(SimWorld& world, VehicleHandle taxi, const Vec3& from, const Vec3& target) {
    driveAlongStreets(world, taxi, target, citySpeed(from));
}

// The next cruise target: a path node a leg's length away, turning a quarter
// each leg, kept inside the city.
Vec3 nextCruiseTarget(Autopilot& pilot, const Vec3& from) {
    Vec3 target = from;
    // cruiseLeg moves on with each try, rejected or not. Near the edge the clamp shortens a leg:
    // with 100 m left to the east, a node about that far away is under half of 600 m, so south is
    // tried next. If all four are short, the last one stands.
    for (std::size_t tries = 0; tries < kCruiseDirections.size(); ++tries) {
        const auto& direction = kCruiseDirections[static_cast<std::size_t>(pilot.cruiseLeg) % kCruiseDirections.size()];
        pilot.cruiseLeg = (pilot.cruiseLeg + 1) % static_cast<int>(kCruiseDirections.size());
        const float x = std::clamp(from.x + direction[0] * kCruiseLegMetres, city::kMinX + kCityMargin,
                                   city::kMaxX - kCityMargin);
        const float y = std::clamp(from.y + direction[1] * kCruiseLegMetres, city::kMinY + kCityMargin,
                                   city::kMaxY - kCityMargin);
        target = city::closestPathNode(x, y);
        if (std::hypot(target.x - from.x, target.y - from.y) > kCruiseLegMetres / 2) break;
    }
    return target;
}

void cruise(Autopilot& pilot, SimWorld& world, const SimVehicle& taxi) {
    const Vec3& at = taxi.position;
    const bool reached = pilot.cruiseTarget &&
                         std::hypot(pilot.cruiseTarget->x - at.x, pilot.cruiseTarget->y - at.y) < kCruiseReached;
    if (!pilot.cruiseTarget || reached) pilot.cruiseTarget = nextCruiseTarget(pilot, at);
    driveTo(world, pilot.taxi, at, *pilot.cruiseTarget);
}

// Drives, and presses what the screen asks for.
void drive(Autopilot& pilot, SimWorld& world) {
    const SimPed* me = findPed(world, world.playerPed);
    if (me == nullptr) return;
    // Renewed only from the driver's seat, so the handle still names the taxi after the player has
    // got out.
    if (me->vehicle != 0 && me->seat == kDriverSeat) pilot.taxi = me->vehicle;
    const SimVehicle* taxi = findVehicle(world, pilot.taxi);
    if (taxi == nullptr) return;
    if (me->vehicle != pilot.taxi) {
        putPlayerInVehicle(world, pilot.taxi);  // back into the taxi
        return;
    }
    const Vec3 at = taxi->position;
    if (world.drawnTexts.empty()) {  // no job panel: the job is idle
        if (isTaxi(*taxi)) press(pilot.hands, keys::kStart);
        brakeVehicle(world, pilot.taxi);
        return;
    }
    const bool searching = shows(world, screen::kSearchHint);
    const bool hornWanted = shows(world, screen::kHornHint);
    // Dropping the target makes the next search plan from where the taxi then is.
    if (!searching) pilot.cruiseTarget.reset();

    if (searching) {
        cruise(pilot, world, *taxi);
    } else if (shows(world, screen::kDriveToPassengerHint) || hornWanted) {
        if (const auto passenger = routeBlip(world, true)) {
            driveTo(world, pilot.taxi, at, *passenger);  // the route ends at the kerb next to the passenger
        } else {
            brakeVehicle(world, pilot.taxi);
        }
        // The horn waits until the speed, forwards or backwards, is under 0.05 m/s.
        if (hornWanted && std::fabs(taxi->speed) < kStandstill) press(pilot.hands, kHornControl);
    } else if (shows(world, screen::kDriveToDestinationHint)) {
        if (const auto destination = routeBlip(world, false)) {
            driveTo(world, pilot.taxi, at, *destination);
        } else {
            brakeVehicle(world, pilot.taxi);
        }
    } else {
        // "Wait...", "Stop", the result screen: stand still.
        brakeVehicle(world, pilot.taxi);
    }
}

}  // namespace

// The order matters: old input is cleared, the hands advance by the frame's length, drive may add
// a press, and putKeysDown comes last, even when drive returned early.
void playAutopilot(Autopilot& pilot, SimWorld& world) {
    world.keysDown.clear();
    world.hornPressed = false;
    countFrame(pilot.hands, world.lastFrameMs);
    drive(pilot, world);
    putKeysDown(pilot.hands, world);
}
