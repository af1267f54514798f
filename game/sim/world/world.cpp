/*
 * Sets up the world with its player, issues and looks up handles, and derives positions and the
 * calendar from the stored state. Peds, vehicles, groups and blips refer to one another by handle,
 * and a lookup that fails gives null, so callers must test the result. The calendar is not stored
 * but computed from the clock on each request.
 */
#include "sim/world/world.h"

#include "sim/world/city_map.h"
#include "sim/world/models.h"

SimWorld::SimWorld(std::uint32_t seed) : random(seed) {
    // Counting starts after 0x1000, so the player handle is 0x1001 and the player's ped 0x1002.
    playerHandle = issueHandle(*this);
    playerPed = issueHandle(*this);
    SimPed& player = peds[playerPed];
    player.position = {0.0f, 0.0f, city::surfaceHeight(0.0f, 0.0f)};
    player.model = sim_models::kPlayer;
    player.keptByScript = true;
}

std::int32_t issueHandle(SimWorld& world) {
    do {
        // When the counter wraps, 0 is skipped because it stands for "none" in the handle fields,
        // and 0xFFFFFFFF because it reads as -1.
        ++world.lastHandle;
    } while (world.lastHandle == 0 || world.lastHandle == 0xFFFFFFFFu);
    return static_cast<std::int32_t>(world.lastHandle);
}

namespace {
template <class Map>
auto* findIn(Map& map, std::int32_t handle) {
    auto it = map.find(handle);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

SimPed* findPed(SimWorld& world, PedHandle ped) { return findIn(world.peds, ped); }
SimVehicle* findVehicle(SimWorld& world, VehicleHandle vehicle) { return findIn(world.vehicles, vehicle); }
SimGroup* findGroup(SimWorld& world, GroupHandle group) { return findIn(world.groups, group); }
SimBlip* findBlip(SimWorld& world, BlipHandle blip) { return findIn(world.blips, blip); }

Vec3 playerPosition(const SimWorld& world) {
    const auto ped = world.peds.find(world.playerPed);
    if (ped == world.peds.end()) return {};
    // On foot the vehicle handle is 0, which finds nothing, so the ped's own position is used.
    const auto vehicle = world.vehicles.find(ped->second.vehicle);
    return vehicle == world.vehicles.end() ? ped->second.position : vehicle->second.position;
}

std::optional<Vec3> blipPosition(const SimWorld& world, const SimBlip& blip) {
    if (blip.ped == 0) return blip.position;
    const auto ped = world.peds.find(blip.ped);
    if (ped == world.peds.end()) return std::nullopt;
    return ped->second.position;
}

namespace {
std::uint64_t gameMinutes(const SimWorld& world) {
    const std::uint64_t start = static_cast<std::uint64_t>(world.calendarStartDay) * 24 * 60 +
                                static_cast<std::uint64_t>(world.calendarStartHour) * 60;
    // A setting of 0 is treated as 1 to avoid dividing by zero. With the defaults the start is
    // 1440 + 480 = 1920 minutes; a clock of 90000 ms adds 90, giving 2010, which is day 1, 9:30.
    const std::uint32_t perMinute = world.msPerGameMinute == 0 ? 1 : world.msPerGameMinute;
    return start + world.clockMs / perMinute;
}
}  // namespace

std::int32_t calendarDayOfWeek(const SimWorld& world) {
    return static_cast<std::int32_t>(gameMinutes(world) / (24 * 60) % 7);
}
std::int32_t calendarHour(const SimWorld& world) { return static_cast<std::int32_t>(gameMinutes(world) / 60 % 24); }
std::int32_t calendarMinute(const SimWorld& world) { return static_cast<std::int32_t>(gameMinutes(world) % 60); }
