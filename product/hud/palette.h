#pragma once
// The job's four text colours (alpha is always 255).
#include <cstdint>

struct Colour {
    std::int32_t r;
    std::int32_t g;
    std::int32_t b;
};

namespace palette {
inline constexpr Colour grey{160, 160, 160};
inline constexpr Colour lightRed{255, 102, 102};
inline constexpr Colour lightBlue{204, 229, 255};
inline constexpr Colour yellow{255, 235, 59};
}  // namespace palette
