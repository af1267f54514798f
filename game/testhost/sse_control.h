#pragma once
// The SSE control and status register (MXCSR) of the calling thread. Debug
// builds of engines unmask floating-point exceptions to catch bad arithmetic
// early; others round toward zero or flush denormals for speed. A game's
// frame thread may enter the plug-in with any of these.
#include <cstdint>

inline constexpr std::uint32_t kMxcsrDefault = 0x1F80;       // every exception masked, round to nearest
inline constexpr std::uint32_t kMxcsrControlMask = 0xFFC0;   // all but the six sticky exception flags
// All six exceptions unmasked, rounding toward zero, flush to zero and
// denormals are zero.
inline constexpr std::uint32_t kMxcsrHostile = 0x6000 | 0x8000 | 0x0040;

std::uint32_t mxcsr();
void setMxcsr(std::uint32_t value);
