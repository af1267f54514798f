/*
 * Runs a drawing callback once into a cairo image held in memory, then answers what colour a pixel
 * has or how many pixels near a point share a colour. Expected colours go through pixelOf, so they
 * compare exactly with the 8-bit channels read back.
 */
#pragma once
// A screen drawn into memory and read back pixel by pixel.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "render/screen_size.h"
#include "render/street_graph.h"
#include "render/world_palette.h"

struct Pixel {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Pixel&) const = default;
};

// Rounds to the nearest step instead of cutting off: 0.5 becomes 127.5 and then 128.
inline Pixel pixelOf(Rgb colour) {
    return {static_cast<int>(std::lround(colour.r * 255)), static_cast<int>(std::lround(colour.g * 255)),
            static_cast<int>(std::lround(colour.b * 255))};
}

class Picture {
public:
    explicit Picture(ScreenSize size, const std::function<void(cairo_t*)>& draw)
        : size_(size), surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height)) {
        cairo_t* cr = cairo_create(surface_);
        draw(cr);
        cairo_destroy(cr);
        // Finishes any pending drawing before at() reads the memory directly.
        cairo_surface_flush(surface_);
    }
    ~Picture() { cairo_surface_destroy(surface_); }
    // The destructor releases the surface, so a copy would release it twice.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    ScreenSize size() const { return size_; }

    Pixel at(int x, int y) const {
        // Rows lie a stride apart, which may be more than width * 4 bytes. The point must be
        // inside the picture; countNear skips those outside before it asks.
        const unsigned char* p = cairo_image_surface_get_data(surface_) +
                                 static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_) + x * 4;
        return {p[2], p[1], p[0]};  // native-endian xRGB
    }
    Pixel at(MapPoint p) const { return at(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))); }

    // How many pixels within `radius` of a point have the colour.
    int countNear(MapPoint centre, double radius, Pixel colour) const {
        int count = 0;
        const int r = static_cast<int>(std::ceil(radius));
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                const int x = static_cast<int>(std::lround(centre.x)) + dx;
                const int y = static_cast<int>(std::lround(centre.y)) + dy;
                // Keeps to a disc, not the square around it: with radius 3, the offset (2, 2)
                // counts since 8 <= 9, but (3, 1) does not since 10 > 9.
                if (dx * dx + dy * dy > radius * radius || x < 0 || y < 0 || x >= size_.width || y >= size_.height) {
                    continue;
                }
                count += at(x, y) == colour;
            }
        }
        return count;
    }

private:
    ScreenSize size_;
    cairo_surface_t* surface_;
};
