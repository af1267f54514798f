/*
 * Switches the whole job on and off around one host ped group, leaving the day's totals to the
 * fare's end.
 */
#include "taxi/job_lifecycle.h"

#include "host/natives.h"
#include "taxi/fare_end.h"
#include "taxi/mission_state.h"

void startJob() {
    // A leftover group goes first, because CreateGroup overwrites the only handle to it.
    if (DoesGroupExist(mission.passengerGroup)) RemoveGroup(mission.passengerGroup);
    CreateGroup(&mission.passengerGroup);
    SetGroupOption(mission.passengerGroup);
    SetGroupRange(mission.passengerGroup, static_cast<float>(mission.settings.giveUpDistance));
    releasePassengers();
    mission.riding = false;
    mission.active = true;
    mission.resultUntil = 0;
}

void quitJob() {
    // This also sets resultUntil, but phaseOf tests `active` first, so no result screen follows.
    finishFare(false);
    mission.active = false;
    RemoveBlip(mission.destinationBlip);
    RemoveBlip(mission.searchBlip);
    if (DoesGroupExist(mission.passengerGroup)) RemoveGroup(mission.passengerGroup);
}
