/*
 * Offers the quit key each frame and, whenever the random wait has run out, tries once to find a
 * pedestrian near the road ahead of the taxi. A suitable one becomes the lead: grouped, marked on
 * the map and listed first in mission.passengers, after which companions are drawn around them.
 * The fare is created last, from the finished list. Lead and companions both come from
 * pickPedNear, whose result still has to pass isUsablePed.
 */
#include "taxi/search.h"

#include <algorithm>
#include <cmath>

#include "host/host_address_table.h"
#include "host/natives.h"
#include "taxi/job_clock.h"
#include "taxi/job_lifecycle.h"
#include "taxi/job_panels.h"
#include "taxi/mission_state.h"
#include "taxi/ped_orders.h"
#include "taxi/quit_press.h"
#include "taxi/uniform_draw.h"

namespace {
constexpr std::int32_t kFollowPace = 4;
constexpr std::int32_t kPassengerBlipDisplay = 4;
constexpr std::int32_t kPassengerBlipColour = 3;
constexpr float kPassengerBlipScale = 0.7f;

bool isUsablePed(PedHandle ped) { return DoesPedExist(ped) && !IsPedDead(ped) && IsPedOnFoot(ped); }

Vec3 pedPosition(PedHandle ped) {
    Vec3 position;
    GetPedCoordinates(ped, &position.x, &position.y, &position.z);
    return position;
}

// The old blip goes first because AddBlipForPed overwrites its handle, after which it could no
// longer be removed.
void markPassenger(PedHandle ped) {
    RemoveBlip(mission.searchBlip);
    AddBlipForPed(ped, &mission.searchBlip);
    SetBlipDisplay(mission.searchBlip, kPassengerBlipDisplay);
    SetBlipColour(mission.searchBlip, kPassengerBlipColour);
    SetBlipScale(mission.searchBlip, kPassengerBlipScale);
    SetBlipRoute(mission.searchBlip, true);
}

// One search attempt; a rejected pedestrian simply ends it.
void attemptSearch() {
    Vec3 ahead;
    GetOffsetFromVehicle(mission.taxi, 0.0f, mission.settings.searchAhead, 0.0f, &ahead.x, &ahead.y, &ahead.z);
    Vec3 node;
    GetClosestPathNode(ahead.x, ahead.y, ahead.z, &node);
    AllowRandomPedSearch();
    const PedHandle ped = pickPedNear(node, static_cast<float>(mission.settings.searchRadius));
    if (!isUsablePed(ped)) return;
    // NaN heights fail every comparison, so they are rejected as well.
    if (!(std::fabs(pedPosition(ped).z - node.z) <= mission.settings.pathHeightTolerance)) return;

    ensurePedKept(ped);
    AddPedToGroup(mission.passengerGroup, ped);
    markPassenger(ped);
    resetPedOrders(ped);
    TaskTurnToFacePed(ped, mission.playerPed);
    TaskLookAtPed(ped, mission.playerPed);
    SetPedKeepsTasks(ped, true);
    // Listed before addCompanions runs, which returns at once on an empty list and uses the list
    // to reject the lead if drawn again.
    mission.passengers.push_back(ped);
    addCompanions(ped);

    // Trip fixes its passenger count here, so companions must already be listed: a lead and two
    // companions are charged as 3.
    mission.trip = Trip(static_cast<std::uint32_t>(mission.passengers.size()), mission.settings);
    mission.riding = false;
    mission.boardingClosed = false;
    mission.resultUntil = 0;
}
}  // namespace

void searchFrame() {
    showTitle();
    showHint("Looking for passengers");
    showQuitHint();
    if (quitPressed()) {
        quitJob();
        return;
    }
    const std::uint32_t now = readHostTimeMs();
    if (isBefore(now, mission.nextSearchTime, static_cast<std::uint32_t>(mission.settings.searchIntervalMaxMs))) return;
    const std::int32_t waitMs =
        drawUniform(mission.jobRandom, mission.settings.searchIntervalMinMs, mission.settings.searchIntervalMaxMs);
    // Set before the attempt, so a failed one also waits: at 10000 with a draw of 2000, the next
    // comes at 12000.
    mission.nextSearchTime = now + static_cast<std::uint32_t>(waitMs);
    mission.pickupWaitUntil = 0;
    attemptSearch();
}

// Stops at the first ped with an allowed model and a height close to the point. When the draws run
// out, the last ped is returned if its model is allowed, whatever its height; attemptSearch makes
// its own height check.
PedHandle pickPedNear(Vec3 point, float radius) {
    PedHandle candidate = -1;
    bool excluded = false;
    for (std::int32_t draw = 1; draw <= mission.settings.mostPedDraws; ++draw) {
        FindRandomPedNear(point.x, point.y, point.z, radius, &candidate);
        // A draw that finds nobody ends the search at once, leaving the remaining draws unused.
        if (!DoesPedExist(candidate)) return -1;
        ModelId model = 0;
        GetPedModel(candidate, &model);
        excluded = std::find(excludedPedModels.begin(), excludedPedModels.end(), model) != excludedPedModels.end();
        const Vec3 position = pedPosition(candidate);
        if (!excluded && std::fabs(position.z - point.z) < mission.settings.drawHeightTolerance) break;
    }
    return excluded ? -1 : candidate;
}

void addCompanions(PedHandle lead) {
    if (mission.passengers.empty() || !DoesPedExist(lead) || IsPedDead(lead)) return;
    SetGroupLeader(mission.passengerGroup, lead);
    SetGroupOption(mission.passengerGroup);
    const Vec3 leadPosition = pedPosition(lead);

    std::int32_t seats = 0;
    GetVehiclePassengerSeatCount(mission.taxi, &seats);
    seats = std::min(seats, kMostPassengerSeats);
    std::int32_t freeSeats = 0;
    for (std::int32_t seat = 0; seat < seats; ++seat) {
        if (IsVehicleSeatFree(mission.taxi, seat)) ++freeSeats;
    }
    // One free seat is kept for the lead: 3 free seats allow 0 to 2 companions, while 0 or 1 allow
    // none and draw no number.
    const std::int32_t slots = freeSeats >= 2 ? drawUniform(mission.jobRandom, 0, freeSeats - 1) : 0;

    float offset = mission.settings.firstFollowOffset;
    // A rejected ped uses up its slot, so fewer companions may come than were drawn.
    for (std::int32_t slot = 0; slot < slots; ++slot) {
        AllowRandomPedSearch();
        const PedHandle companion = pickPedNear(leadPosition, mission.settings.companionRadius);
        // The host's search may find the lead or a companion again: each ped
        // is listed, ordered and paid for once.
        if (mission.passengers.contains(companion) || !isUsablePed(companion)) continue;
        ensurePedKept(companion);
        AddPedToGroup(mission.passengerGroup, companion);
        SetNextTaskPace(kFollowPace);
        TaskFollowPed(companion, lead, offset);
        mission.passengers.push_back(companion);
        // Moves on only for an accepted companion, so rejections leave no gap: a first offset of
        // -1 and a step of 1 give -1, -2, -3.
        offset -= mission.settings.followOffsetStep;
    }
}
