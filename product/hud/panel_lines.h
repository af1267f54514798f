#pragma once
// The texts the panels keep between frames, all in one record: the job holds
// it beside its state, so that putting the state back as it was at load puts
// the panels' texts back too.
#include "hud/meter_panel.h"
#include "hud/result_panel.h"
#include "hud/review_panel.h"

struct PanelLines {
    MeterLines meter;
    ResultLines result;
    ReviewLines review;
};
