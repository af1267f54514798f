#pragma once
// One frame of a draw trace as the game screen shows it: the boxes, then the
// text lines over them, on a neutral background.
#include <cairo.h>

#include "trace/draw_trace.h"

struct ScreenSize {
    int width = 1280;
    int height = 720;
};

// Host text scale 1.0 is a line of 1/14 of the screen height.
inline constexpr double kScreenHeightsPerTextScale = 14.0;

// Draws the frame into the rectangle (0, 0, size) of the context's user space.
void drawScreen(cairo_t* cr, const TraceFrame& frame, ScreenSize size);
