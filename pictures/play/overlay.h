#pragma once
// What the play window adds to the game screen: the one-line key legend at
// the top, and the pause notice over a dimmed screen.
#include <cairo.h>

#include <string_view>

#include "render/screen_size.h"

inline constexpr std::string_view kKeyLegend =
    "Arrows/WASD drive   E start   H/Space horn   Backspace quit the job   F leave/enter the taxi   P pause   Esc close";

void drawKeyLegend(cairo_t* cr, ScreenSize size);
void drawPauseNotice(cairo_t* cr, ScreenSize size);
