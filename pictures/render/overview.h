#pragma once
// The overview of a whole trace: every frame as a captioned thumbnail, in
// order, on one sheet under the trace's title.
#include <string>

#include "render/city_scene.h"
#include "render/screen_size.h"
#include "trace/draw_trace.h"

// The caption of a frame: its number (from 1), when its state began, what it
// shows and how long it lasted.
std::string frameCaption(const TraceFrame& frame, std::size_t number);

// Writes the sheet as a PNG; an error text, or empty.
std::string writeOverview(const DrawTrace& trace, const CityScene& city, ScreenSize screen, const std::string& path);
