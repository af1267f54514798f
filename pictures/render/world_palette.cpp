/*
 * Turns a pedestrian state or a marker index from the trace into the colour it is drawn in, with a
 * fallback for values that match nothing.
 */
#include "render/world_palette.h"

#include <array>

namespace palette {

namespace {

constexpr std::array<Rgb, 8> kMarkerColours = {
    rgb(255, 255, 255),  // 0 white
    rgb(230, 50, 50),    // 1 red
    rgb(70, 200, 70),    // 2 green
    rgb(60, 140, 255),   // 3 blue
    rgb(255, 255, 255),  // 4 white
    rgb(230, 70, 200),   // 5 magenta
    rgb(150, 90, 255),   // 6 purple
    rgb(255, 140, 0),    // 7 orange
};

}  // namespace

Rgb pedColour(TracePedState state) {
    switch (state) {
        case TracePedState::dead: return kDead;
        case TracePedState::hostile: return kHostile;
        case TracePedState::seated: return kSeated;
        case TracePedState::boarding: return kBoarding;
        case TracePedState::kept: return kKept;
        case TracePedState::walking: return kWalking;
    }
    return kWalking;
}

Rgb markerColour(std::int32_t index) {
    // Both bounds are tested while the index is still signed; cast first, -1 would become a huge
    // array position.
    if (index < 0 || index >= static_cast<std::int32_t>(kMarkerColours.size())) return kMarkerColours[0];
    return kMarkerColours[static_cast<std::size_t>(index)];
}

}  // namespace palette
