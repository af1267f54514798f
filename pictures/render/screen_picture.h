#pragma once
// One frame as the game screen shows it: the street view around the taxi
// with the city map in a corner, the clock and the area's name, and the HUD
// drawn over them as the host drew it. A frame without a world (no taxi, no
// player on foot) shows the HUD on a plain background. Draws from a frame
// in memory onto any cairo context, so that pictures, videos and a live
// window draw the same screen.
#include <cairo.h>

#include "render/city_scene.h"
#include "render/screen_size.h"
#include "trace/draw_trace.h"

// Draws the frame into the rectangle (0, 0, size) of the context's user space.
void drawScreen(cairo_t* cr, const CityScene& city, const TraceFrame& frame, ScreenSize size);
