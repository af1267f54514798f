/*
 * Checks that the player is the driver and the model is listed, then caches a yes for that
 * vehicle. Being on foot clears it, so getting back in is checked afresh.
 */
#include "taxi/taxi_check.h"

#include <algorithm>

#include "host/natives.h"
#include "taxi/mission_state.h"

bool isDrivingTaxi() {
    if (!IsPedInAnyVehicle(mission.playerPed)) {
        mission.cachedIsTaxi = false;
        return false;
    }
    VehicleHandle vehicle = 0;
    GetVehiclePedIsIn(mission.playerPed, &vehicle);
    // Only a yes is reused; after a no, driver and model are asked again.
    if (mission.cachedIsTaxi && mission.cachedVehicle == vehicle) return true;

    mission.cachedVehicle = vehicle;
    mission.cachedIsTaxi = false;
    mission.taxi = vehicle;

    PedHandle driver = 0;
    GetVehicleDriver(vehicle, &driver);
    if (driver != mission.playerPed) return false;

    ModelId model = 0;
    GetVehicleModel(mission.taxi, &model);
    const auto& models = mission.settings.taxiModels;
    mission.cachedIsTaxi = std::find(models.begin(), models.end(), model) != models.end();
    return mission.cachedIsTaxi;
}
