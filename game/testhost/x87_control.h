#pragma once
// The x87 control word of the calling thread. Graphics runtimes set its
// precision to 24 bits on the thread they render from, so a game's frame
// thread may run the plug-in that way.
#include <cstdint>

inline constexpr std::uint16_t kX87PrecisionMask = 0x0300;  // precision control, bits 8 and 9
inline constexpr std::uint16_t kX87Precision24 = 0x0000;    // single: 24-bit significands

std::uint16_t x87ControlWord();
void setX87ControlWord(std::uint16_t word);
