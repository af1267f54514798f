#pragma once
// The reserved region of the host image: zero-filled, uninitialised in the
// file, and first in the image. The linker script puts this file's .bss
// (and nothing else) in front of .text, so the region starts at image base
// + kRegionOffset.
#include <cstdint>

inline constexpr std::uint32_t kRegionOffset = 0x1000;
inline constexpr std::uint32_t kRegionEndOffset = 0x144A000;  // past the highest variable of either build

extern std::uint8_t hostRegion[kRegionEndOffset - kRegionOffset];
