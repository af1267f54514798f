/*
 * Keeps an SDL window and a cairo canvas that matches it. drawFrame first makes sure the canvas
 * belongs to the window's current surface, then paints the scene and overlays; show brings the
 * result to the window. When the pixel layouts agree, cairo paints right into SDL's memory,
 * otherwise into its own image that show converts. Call show only after drawFrame has returned
 * true, as it uses the canvas and target set there.
 */
#include "play/play_window.h"

#include <cstdint>

#include "play/overlay.h"
#include "render/screen_picture.h"

// No canvas is made here; the first drawFrame does that.
bool openWindow(Window& w, const std::string& title) {
    w.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreen.width,
                                kScreen.height, SDL_WINDOW_SHOWN);
    return w.window != nullptr;
}

namespace {

void dropCanvas(Window& w) {
    if (w.cr != nullptr) cairo_destroy(w.cr);
    if (w.canvas != nullptr) cairo_surface_destroy(w.canvas);
    // Null pointers let this run again harmlessly and tell prepareCanvas that a canvas has to be
    // made.
    w.cr = nullptr;
    w.canvas = nullptr;
}

// A canvas for the window's current surface (SDL makes a new one when the
// window changes). False when the window has none.
bool prepareCanvas(Window& w) {
    SDL_Surface* target = SDL_GetWindowSurface(w.window);
    if (target == nullptr) return false;
    if (target == w.target && w.cr != nullptr) return true;
    dropCanvas(w);
    w.target = target;
    // cairo's RGB24 is a 32-bit word per pixel, 0x00RRGGBB, as SDL's RGB888.
    const std::uint32_t format = target->format->format;
    // Sharing memory needs the same colour bits, size and row length, here 1280 * 4 = 5120 bytes,
    // and pixels reachable without a lock. ARGB8888 differs only in the top byte, which RGB24
    // leaves unused.
    w.direct = (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) && !SDL_MUSTLOCK(target) &&
               target->w == kScreen.width && target->h == kScreen.height &&
               target->pitch == cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, kScreen.width);
    // With create_for_data the pixels still belong to SDL; destroying the canvas doesn't free
    // them.
    w.canvas = w.direct ? cairo_image_surface_create_for_data(static_cast<unsigned char*>(target->pixels),
                                                              CAIRO_FORMAT_RGB24, kScreen.width, kScreen.height,
                                                              target->pitch)
                        : cairo_image_surface_create(CAIRO_FORMAT_RGB24, kScreen.width, kScreen.height);
    w.cr = cairo_create(w.canvas);
    return true;
}

}  // namespace

void closeWindow(Window& w) {
    // The canvas goes first because it may point into pixels that SDL frees along with the window.
    dropCanvas(w);
    if (w.window != nullptr) SDL_DestroyWindow(w.window);
}

void show(Window& w) {
    // cairo may hold back drawing; it has to be finished before SDL reads the pixels.
    cairo_surface_flush(w.canvas);
    if (!w.direct) {
        SDL_Surface* target = w.target;
        if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
        SDL_ConvertPixels(kScreen.width, kScreen.height, SDL_PIXELFORMAT_RGB888, cairo_image_surface_get_data(w.canvas),
                          cairo_image_surface_get_stride(w.canvas), target->format->format, target->pixels,
                          target->pitch);
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    }
    SDL_UpdateWindowSurface(w.window);
}

bool drawFrame(Window& w, const CityScene& city, const TraceFrame& frame, bool paused) {
    if (!prepareCanvas(w)) return false;
    drawScreen(w.cr, city, frame, kScreen);
    drawKeyLegend(w.cr, kScreen);
    // The notice comes last, so its dimming covers the legend too.
    if (paused) drawPauseNotice(w.cr, kScreen);
    return true;
}

