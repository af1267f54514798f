#pragma once
// The colours of the world as the pictures show it. The picture key in
// docs/demo.md lists the same colours; change both together.
#include <cstdint>

#include "trace/draw_trace.h"

struct Rgb {
    double r = 0.0;  // 0..1
    double g = 0.0;
    double b = 0.0;
};

constexpr Rgb rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

namespace palette {

// The city.
inline constexpr Rgb kBlock = rgb(58, 66, 60);        // the ground between the streets
inline constexpr Rgb kPavement = rgb(112, 114, 110);
inline constexpr Rgb kRoad = rgb(40, 42, 46);
inline constexpr Rgb kLaneMark = rgb(190, 180, 120);
inline constexpr Rgb kAreaName = rgb(235, 235, 225);  // drawn faint on the ground
inline constexpr Rgb kAreaBorder = rgb(200, 200, 190);

// The taxi, and who sits in it.
inline constexpr Rgb kTaxi = rgb(255, 204, 0);
inline constexpr Rgb kWreck = rgb(64, 58, 54);
inline constexpr Rgb kWindscreen = rgb(40, 60, 80);
inline constexpr Rgb kOutline = rgb(15, 15, 15);
inline constexpr Rgb kPlayer = rgb(255, 255, 255);  // the player on foot, and at the wheel

// Pedestrians by state.
inline constexpr Rgb kWalking = rgb(170, 170, 170);  // anybody on the pavement
inline constexpr Rgb kKept = rgb(60, 220, 90);       // held by the job: the waiting passengers
inline constexpr Rgb kBoarding = rgb(255, 150, 30);  // walking to a door of the taxi
inline constexpr Rgb kSeated = rgb(60, 215, 235);    // sitting in the taxi
inline constexpr Rgb kDead = rgb(150, 0, 0);         // drawn lying down
inline constexpr Rgb kHostile = rgb(255, 60, 60);    // turned against the driver

Rgb pedColour(TracePedState state);

// The host's marker colours by index; an index it does not know is white.
// The job marks the waiting passenger with 3 and the destination with 5.
Rgb markerColour(std::int32_t index);

}  // namespace palette
