#pragma once
// Which state the job is in. The job keeps no state enumeration: the phase
// is read from the record, and from the host only as far as it must be told
// apart, in this order:
//
//   phase        when                                     the frame's handler  file
//   -----------  ---------------------------------------  -------------------  ----------------
//   idle         the job is not active                    start key in a taxi  job_lifecycle.cpp
//   outOfTaxi    the player is not in the job's taxi      outOfTaxiFrame       out_of_taxi.cpp
//   fareResult   the result screen's time has not passed  showResultScreen     job_panels.cpp
//   riding       a ride to a destination is under way     rideFrame            ride.cpp
//   pickup       passengers are waiting or boarding       pickupFrame          pickup.cpp
//   searching    otherwise                                searchFrame          search.cpp
#include "taxi/mission_state.h"

enum class JobPhase {
    idle,
    outOfTaxi,
    fareResult,
    riding,
    pickup,
    searching,
};

// The phase `state` is in now. Asks the host whether the player sits in the
// taxi only while the job is active, and reads its clock only then and while
// the player sits in it, as the frame always has.
JobPhase phaseOf(const MissionState& state);
