/*
 * Prompts the player on foot to return, and quits the job beyond the leash or on the quit key.
 */
#include "taxi/out_of_taxi.h"

#include "host/natives.h"
#include "taxi/job_lifecycle.h"
#include "taxi/job_panels.h"
#include "taxi/mission_state.h"
#include "taxi/quit_press.h"
#include "taxi/ride_abort.h"

void outOfTaxiFrame() {
    showTitle();
    showHint("Get back on the car");
    showQuitHint();

    Vec3 taxi;
    Vec3 player;
    GetVehicleCoordinates(mission.taxi, &taxi.x, &taxi.y, &taxi.z);
    GetPedCoordinates(mission.playerPed, &player.x, &player.y, &player.z);
    // If the host leaves the distance unanswered it stays 0, which is within the leash.
    float distance = 0.0f;
    GetDistance2D(player.x, player.y, taxi.x, taxi.y, &distance);
    if (distance > mission.settings.leashDistance || quitPressed()) quitJob();
    checkRideAbort();
}
