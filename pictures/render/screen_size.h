#pragma once
// The size of the game screen a picture shows, in pixels.

struct ScreenSize {
    int width = 1280;
    int height = 720;
};

// Host text scale 1.0 is a line of 1/14 of the screen height.
inline constexpr double kScreenHeightsPerTextScale = 14.0;

// Pixel sizes of the renderer's own marks (figures, icons, map labels) are
// given for a 1280 pixel wide screen and scale with the width.
inline double uiScale(ScreenSize size) { return size.width / 1280.0; }
