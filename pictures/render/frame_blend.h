#pragma once
// A moment between two played frames, for videos smoother than the frames
// the trace kept.
#include "trace/draw_trace.h"

// The world a fraction (0 to 1) of the way from `a` to `b`: the taxi, the
// player on foot, the peds and the markers found in both move in a straight
// line and turn the short way; all else (who is there, states, the clock,
// the drawing) is `a`'s.
TraceFrame frameBetween(const TraceFrame& a, const TraceFrame& b, double fraction);
