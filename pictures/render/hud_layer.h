#pragma once
// The HUD as the host draws it: the boxes, then the text lines over them,
// placed in screen fractions. Nothing else of a frame.
#include <cairo.h>

#include "trace/draw_trace.h"
#include "render/screen_size.h"

// Draws the frame's boxes and lines into the rectangle (0, 0, size).
void drawHud(cairo_t* cr, const TraceFrame& frame, ScreenSize size);

// A dim street-grey gradient: the screen behind the HUD when a frame has no
// world to show.
void drawPlainBackground(cairo_t* cr, ScreenSize size);
