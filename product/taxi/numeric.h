#pragma once
// Float-to-integer truncation that stays defined for any host value: NaN
// gives 0 and values beyond the int range stop at its ends.
#include <cmath>
#include <cstdint>
#include <limits>

inline std::int32_t truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Integer results of host readings, computed wide and kept inside int range.
inline std::int32_t clampToInt(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
