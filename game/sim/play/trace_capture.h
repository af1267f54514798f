#pragma once
// What a draw trace records of the simulated world: the city's map once, and
// per frame what the host drew with the world around the taxi as a player
// would see it.
#include "trace/draw_trace.h"
#include "sim/world/world.h"

// The streets and the named districts.
TraceMap cityTraceMap();

// The frame just run: the lines and boxes drawn, the clock, the taxi (when
// it exists), the player when on foot, the peds within kTracePedRadius of
// the taxi (of the player without one) and every map marker whose place is
// known. Positions are kept to the centimetre and headings to a tenth of a
// degree, which is all a picture can show.
TraceFrame captureFrame(const SimWorld& world, VehicleHandle taxi);
