#pragma once
// Float readings from the host that decide what the job does. An output the
// host leaves unanswered (no handler for the command) keeps what the caller
// preset, so such readings start as kNoReading rather than as a plausible
// value like 0; and a reading that is NaN or infinite tells nothing the job
// can act on.
#include <cmath>
#include <limits>

#include "host/host_types.h"

inline constexpr float kNoReading = std::numeric_limits<float>::quiet_NaN();
inline constexpr Vec3 kNoPosition{kNoReading, kNoReading, kNoReading};

inline bool isKnown(float reading) { return std::isfinite(reading); }
