#pragma once
// The reserved region of the host image: zero-filled, uninitialised in the
// file, and first in the image. The linker script puts this file's .bss
// (and nothing else) in front of .text, so the region starts at image base
// + kRegionOffset.
#include <cstdint>

#include "testhost/host_layouts.h"
#include "testhost/x86_code.h"

inline constexpr std::uint32_t kRegionOffset = 0x1000;
// The longest thing written at a host offset: a site's call and ret.
inline constexpr std::uint32_t kLongestWrite = 6;
// Past the highest offset of every build, to the end of its page.
inline constexpr std::uint32_t kRegionEndOffset = (highestOffset() + kLongestWrite + kPageSize - 1) & ~(kPageSize - 1);

extern std::uint8_t hostRegion[kRegionEndOffset - kRegionOffset];
