#include "hud/text_line.h"

#include <cmath>

namespace {
// Beyond this the product below could be off by more than the margin.
constexpr double kLargestKept = 1e6;
// How far from the half-hundredth a value must lie. The product value * 100
// is within 1e-8 of its true value for every value kept, so a text made by
// correct rounding (as {fmt} does) is then certain.
constexpr double kRoundingMargin = 1e-7;
}  // namespace

ShownKey hundredthsShown(double value) {
    if (!(std::fabs(value) < kLargestKept)) return kUnknownShown;  // NaN, infinities, huge values
    const double scaled = value * 100.0;
    const double nearest = std::nearbyint(scaled);
    if (std::fabs(scaled - nearest) > 0.5 - kRoundingMargin) return kUnknownShown;
    return static_cast<ShownKey>(nearest) * 2 + (std::signbit(value) ? 1 : 0);
}
