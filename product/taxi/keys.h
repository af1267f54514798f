#pragma once
// Keyboard scan codes the job reads through the host.
#include <cstdint>

inline constexpr std::int32_t kStartKey = 18;  // E
inline constexpr std::int32_t kQuitKey = 14;   // Backspace
