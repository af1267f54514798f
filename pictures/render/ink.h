#pragma once
// What the picture layers share when they put ink on a cairo surface: the
// typeface and a palette colour as the source.
#include <cairo.h>

#include "render/world_palette.h"

inline constexpr const char* kFont = "DejaVu Sans";

inline void setRgb(cairo_t* cr, Rgb colour, double alpha = 1.0) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}
