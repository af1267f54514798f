#pragma once
// Distances and headings on the ground plane, as the simulated host measures
// them: heights play no part, and a heading is in degrees.
#include <cmath>
#include <numbers>

#include "host/host_types.h"

inline constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

inline float distance2D(const Vec3& a, const Vec3& b) { return std::hypot(b.x - a.x, b.y - a.y); }
