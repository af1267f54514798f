#include "taxi/tick.h"

#include <algorithm>

#include "host/host_address_table.h"
#include "host/natives.h"
#include "taxi/abort_chatter.h"
#include "taxi/arrival.h"
#include "taxi/job_clock.h"
#include "taxi/keys.h"
#include "taxi/mission_state.h"
#include "taxi/pickup.h"
#include "taxi/result_panel.h"
#include "taxi/ride.h"
#include "taxi/search.h"

void onFrame() {
    if (!IsPlayerActive(GetPlayerHandle(GetPlayerIndex()))) return;

    if (!mission.active) {
        if (!IsKeyPressed(kStartKey)) return;
        if (!isDrivingTaxi()) return;
        startJob();
        return;
    }

    if (!IsPedInVehicle(mission.playerPed, mission.taxiRef)) {
        outOfTaxiFrame();
        return;
    }

    const std::uint32_t now = readHostTimeMs();
    if (isBefore(now, mission.resultUntil, static_cast<std::uint32_t>(mission.resultShowMs))) {
        drawResultScreen();
    } else if (mission.riding) {
        rideFrame();
    } else if (!mission.passengers.empty()) {
        pickupFrame();
    } else {
        searchFrame();
    }
}

void onGameStart() {
    mission.dayTotals = DayTotals{};
    GetPlayerPed(GetPlayerIndex(), &mission.playerPed);
}

bool isDrivingTaxi() {
    if (!IsPedInAnyVehicle(mission.playerPed)) {
        mission.cachedIsTaxi = false;
        return false;
    }
    VehicleHandle vehicle = 0;
    GetVehiclePedIsIn(mission.playerPed, &vehicle);
    if (mission.cachedIsTaxi && mission.cachedVehicle == vehicle) return true;

    mission.cachedVehicle = vehicle;
    mission.cachedIsTaxi = false;
    mission.taxi = vehicle;

    PedHandle driver = 0;
    GetVehicleDriver(vehicle, &driver);
    if (driver != mission.playerPed) return false;

    ModelId model = 0;
    GetVehicleModel(mission.taxi, &model);
    const auto& models = mission.taxiModels;
    mission.cachedIsTaxi = std::find(models.begin(), models.end(), model) != models.end();
    return mission.cachedIsTaxi;
}

void startJob() {
    if (DoesGroupExist(mission.passengerGroup)) RemoveGroup(mission.passengerGroup);
    CreateGroup(&mission.passengerGroup);
    SetGroupOption(mission.passengerGroup);
    SetGroupRange(mission.passengerGroup, static_cast<float>(mission.giveUpDistance));
    releasePassengers();
    mission.riding = false;
    mission.active = true;
    mission.resultUntil = 0;
}

void outOfTaxiFrame() {
    mission.hud.drawTitle();
    mission.hud.drawHint("Get back on the car");
    mission.hud.drawQuitHint();

    Vec3 taxi;
    Vec3 player;
    GetVehicleCoordinates(mission.taxi, &taxi.x, &taxi.y, &taxi.z);
    GetPedCoordinates(mission.playerPed, &player.x, &player.y, &player.z);
    float distance = 0.0f;
    GetDistance2D(player.x, player.y, taxi.x, taxi.y, &distance);
    if (distance > mission.leashDistance || IsKeyPressed(kQuitKey)) quitJob();
    checkRideAbort();
}
