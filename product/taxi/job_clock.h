#pragma once
// Job timers are absolute values of the host's millisecond clock. The clock
// wraps at 2^32 and jumps backwards when the player loads a saved game, so a
// deadline counts as ahead only while it lies no further ahead than the
// longest wait it is ever set to; 0 means no deadline. A plain `now <
// deadline` would freeze the job for weeks of game time after such a jump or
// after a wrap.
#include <cstdint>

inline constexpr std::uint32_t kMsPerSecond = 1000;  // the host clock counts milliseconds

inline bool isBefore(std::uint32_t now, std::uint32_t deadline, std::uint32_t longestWaitMs) {
    const std::uint32_t left = deadline - now;
    return deadline != 0 && left != 0 && left <= longestWaitMs;
}

// The clock stands behind `since`: it went backwards (a saved game loaded),
// as seen across a wrap.
inline bool wentBack(std::uint32_t now, std::uint32_t since) {
    return static_cast<std::int32_t>(now - since) < 0;
}

// Milliseconds from `since` to `now` across a wrap; 0 when the clock went
// backwards, which takes no time off anyone's meter.
inline std::uint32_t elapsedSince(std::uint32_t now, std::uint32_t since) {
    return wentBack(now, since) ? 0u : now - since;
}
