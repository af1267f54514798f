#pragma once
// The play window: 1280x720, drawn with the renderer's screen and the play
// window's legend, straight into the window's pixels when they are laid out
// as cairo draws them.
#include <SDL.h>
#include <cairo.h>

#include <string>

#include "render/city_scene.h"
#include "render/screen_size.h"
#include "trace/draw_trace.h"

inline constexpr ScreenSize kScreen{1280, 720};

struct Window {
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;       // the window's surface the canvas was made for
    cairo_surface_t* canvas = nullptr;   // the screen is drawn here: the window's pixels themselves,
    bool direct = false;                 // when they are laid out as cairo's, else a copy converted on showing
    cairo_t* cr = nullptr;
};

// False, with SDL's error to tell, when no window can be opened.
bool openWindow(Window& w, const std::string& title);
void closeWindow(Window& w);
// Draws the frame, the key legend and, when paused, the pause notice. False
// when the window has nothing to draw on.
bool drawFrame(Window& w, const CityScene& city, const TraceFrame& frame, bool paused);
// Puts the drawn screen on the window.
void show(Window& w);
