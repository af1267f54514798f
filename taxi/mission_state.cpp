#include "taxi/mission_state.h"

// Built while the library loads: the trip record's constructor already asks
// the host for the day and the hour then.
MissionState mission;
